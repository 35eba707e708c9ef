// Keeps the core library non-empty while its areas land one by one.
namespace porlu::core {
int coreLibraryRevision()
{
    return 1;
}
} // namespace porlu::core
