// A library header of the fixture: the namespaces it declares are the libraries'.
namespace porlu::detail {
int hidden();
}
