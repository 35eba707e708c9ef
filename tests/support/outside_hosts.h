// Tests reach loopback only. A test's data may name made-up hosts (an image on "http://cdn/..."): a request to one
// would look its name up with the system's resolver, taking a moment or seconds by the machine's network and,
// still running when the test ends, leaving the resolver's state behind for the leak checker. Every request to a
// host that is not loopback goes instead to a proxy that is not there, and fails at once without a lookup.
#pragma once

namespace porlu::test {

// Installs the rule for the whole process; later calls change nothing.
void keepToLoopback();

} // namespace porlu::test
