#pragma once

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/ui_kit/page_load.h"
#include "core/utils/error_display_helper.h"

#include <QCoroTask>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

namespace porlu::core {

// The body slot of a page that mixes in AsyncPageMixin: shows one view at a time.
class AsyncPageBody : public QWidget
{
    Q_OBJECT

public:
    enum class Mode {
        none,
        skeleton,
        error,
        content,
        empty
    };

    explicit AsyncPageBody(QWidget *parent = nullptr);
    void setView(QWidget *view, Mode mode);
    QWidget *view() const { return m_view; }
    Mode mode() const { return m_mode; }

private:
    QWidget *m_view = nullptr;
    Mode m_mode = Mode::none;
};

// Views of the mixin (not templates).
namespace async_page {
QWidget *contentShell(QWidget *child);       // top centre, at most 920 wide
QWidget *cardSkeletonList(QWidget *context); // five skeleton cards
QWidget *errorView(QWidget *context, const QString &error, std::function<void()> retry);
QWidget *defaultEmptyView(QWidget *context);
QWidget *inRefreshIndicator(QWidget *scrollable, std::function<QCoro::Task<>()> onRefresh);
QString failureText(std::exception_ptr error);
} // namespace async_page

// Loading, error and data of a page that shows one value fetched from the server. A page derives from a QWidget
// and from this, implements fetch and buildContent, places asyncBody() and calls initAsyncPage(this) once.
// Only the newest reload applies its outcome: an older fetch that finishes later is dropped.
template<typename T>
class AsyncPageMixin
{
public:
    virtual ~AsyncPageMixin() = default;

    bool loading = true;
    std::optional<QString> error;
    std::optional<T> pageData; // "data"; QWidget already has a member of that name

    // Never fails; awaiting it ends when the newest outcome has been applied (or dropped).
    QCoro::Task<> reload()
    {
        if (!m_host)
            co_return;
        m_load.begin();
        loading = true;
        error.reset();
        updateAsyncBody();
        try {
            auto result = co_await m_load.guard(attempt(fetch()));
            if (!result) {
                onFetchError(result.failure());
                co_return;
            }
            pageData = std::move(*result);
        } catch (const Cancelled &) {
            // A newer reload or the page's end overtook this one; awaiting callers simply end.
            co_return;
        }
        ++m_dataVersion;
        loading = false;
        updateAsyncBody();
    }

    AsyncPageBody *asyncBody()
    {
        if (!m_body)
            m_body = new AsyncPageBody(m_host);
        return m_body;
    }
    // What the page shows, and the owner of its loads.
    PageLoad &pageLoad() { return m_load; }

protected:
    virtual QCoro::Task<std::optional<T>> fetch() = 0;
    virtual QWidget *buildContent(const T &value) = 0;
    virtual QWidget *buildEmpty() { return async_page::defaultEmptyView(m_host); }
    virtual bool isEmpty(const T &) const { return false; }

    // The mixin's initState: remembers the page and starts the first reload without waiting.
    void initAsyncPage(QWidget *host)
    {
        m_host = host;
        asyncBody();
        updateAsyncBody();
        m_load.launch(reload(), u"AsyncPageMixin.reload"_qs);
    }

    void updateAsyncBody()
    {
        if (!m_host)
            return;
        AsyncPageBody *body = asyncBody();
        using Mode = AsyncPageBody::Mode;
        if (loading && !pageData) {
            m_load.show(LoadState::loading);
            if (body->mode() != Mode::skeleton)
                body->setView(async_page::cardSkeletonList(m_host), Mode::skeleton);
            return;
        }
        if (error && !pageData) {
            m_load.show(LoadState::error);
            body->setView(async_page::errorView(m_host, *error, [this] { retryFromPanel(); }), Mode::error);
            return;
        }
        const bool empty = !pageData || isEmpty(*pageData);
        const Mode mode = empty ? Mode::empty : Mode::content;
        m_load.show(empty ? LoadState::empty : LoadState::content);
        // The content stays as it is while reloading or after a failed reload; only new data rebuilds it.
        if (body->mode() == mode && m_shownDataVersion == m_dataVersion)
            return;
        m_shownDataVersion = m_dataVersion;
        QWidget *view = empty ? buildEmpty() : buildContent(*pageData);
        body->setView(async_page::inRefreshIndicator(view, [this] { return reload(); }), mode);
    }

private:
    void onFetchError(std::exception_ptr failure)
    {
        if (!m_host)
            return;
        loading = false;
        error = async_page::failureText(failure);
        updateAsyncBody();
    }
    void retryFromPanel() { m_load.launch(reload(), u"AsyncPageMixin.retry"_qs); }

    QPointer<QWidget> m_host;
    QPointer<AsyncPageBody> m_body;
    PageLoad m_load;
    quint64 m_dataVersion = 0;
    quint64 m_shownDataVersion = ~quint64(0);
};

} // namespace porlu::core
