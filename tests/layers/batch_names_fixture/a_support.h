// A test header of the fixture, included by a.cpp and c.cpp.
namespace porlu::test {
inline int supportHelper()
{
    return 1;
}
} // namespace porlu::test
