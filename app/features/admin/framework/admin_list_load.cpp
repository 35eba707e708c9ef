/*
 * Tracks which load of a page is the newest, and words and shows its failures. begin() restarts
 * the coroutine scope, raises the generation and hands out a Ticket; the Ticket's destructor calls
 * finish(), which clears the loading flag only for the current generation. A shared alive flag
 * lets a Ticket outlive the loader.
 */
#include "features/admin/framework/admin_list_load.h"

#include "features/admin/framework/admin_page_state.h"

#include "core/async/failure_words.h"
#include "core/ui_kit/app_toast.h"
#include "core/utils/api_error_parser.h"
#include "core/utils/error_display_helper.h"

namespace porlu::features::admin {

AdminListLoad::AdminListLoad(QWidget *page, std::shared_ptr<AdminPageState> state, QString failurePrefix)
    : m_page(page)
    , m_state(std::move(state))
    , m_failurePrefix(std::move(failurePrefix))
{}

AdminListLoad::~AdminListLoad()
{
    *m_alive = false;
    // Tickets that die from now on find the alive flag false and do nothing, so a load still
    // running has its loading flag cleared here.
    if (m_running && m_state)
        m_state->setLoading(false);
}

AdminListLoad::Ticket::Ticket(AdminListLoad *load, quint64 generation)
    : m_load(load)
    , m_generation(generation)
    , m_alive(load->m_alive)
{}

// The emptied source does nothing when destroyed, so only the final holder ends the load.
AdminListLoad::Ticket::Ticket(Ticket &&other) noexcept
    : m_load(std::exchange(other.m_load, nullptr))
    , m_generation(other.m_generation)
    , m_alive(std::move(other.m_alive))
{}

AdminListLoad::Ticket::~Ticket()
{
    if (m_load && m_alive && *m_alive)
        m_load->finish(m_generation);
}

AdminListLoad::Ticket AdminListLoad::begin(bool showLoading)
{
    m_scope.restart();
    ++m_generation;
    m_running = true;
    if (m_state && showLoading)
        m_state->setLoading(true);
    return Ticket(this, m_generation);
}

void AdminListLoad::finish(quint64 generation)
{
    // With load 1 still open when begin() starts load 2, ticket 1 arrives here with 1 against 2
    // and leaves the flag to ticket 2.
    if (generation != m_generation || !m_running)
        return;
    m_running = false;
    if (m_state)
        m_state->setLoading(false);
}

void AdminListLoad::launch(QCoro::Task<> task, const QString &context)
{
    // Not guarded itself: the load's own awaits are, and a newer load must not cut the older one's clean-up.
    core::startDetached(std::move(task), context);
}

QString adminFailureText(const QString &failurePrefix, const std::exception_ptr &failure)
{
    QString pageText = failurePrefix.trimmed();
    // Both the ASCII and the full-width colon go, so "Load failed: " stands alone as "Load
    // failed", while server words are joined to the untouched prefix.
    while (pageText.endsWith(u':') || pageText.endsWith(u'：'))
        pageText.chop(1);
    pageText = pageText.trimmed();
    // The server's words, or that it could not be reached; never the failure's program text.
    const QString serverText = core::describeFailure(failure, QString());
    if (serverText.trimmed().isEmpty())
        return pageText.isEmpty() ? core::ErrorDisplayHelper::defaultMessage() : pageText;
    return pageText.isEmpty() ? serverText : failurePrefix + serverText;
}

void AdminListLoad::showFailure(const std::exception_ptr &failure)
{
    // Counted even when the page is hidden or gone and no toast appears.
    ++m_failuresShown;
    if (m_page && m_page->isVisible())
        core::AppToast::error(m_page, adminFailureText(m_failurePrefix, failure));
}

} // namespace porlu::features::admin
