// A source of group beta, read by the batch name check's fixture (never compiled).
#define SHARED_MACRO 3
static int counter = 1;
namespace detail = porlu::detail;

namespace {
struct Helper {};
} // namespace
