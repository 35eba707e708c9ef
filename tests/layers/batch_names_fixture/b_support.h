// A test header of the fixture, included by b.cpp.
namespace porlu::test {
inline int supportHelper()
{
    return 2;
}
} // namespace porlu::test
