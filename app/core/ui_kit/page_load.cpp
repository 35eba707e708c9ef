/*
 * Keeps the state a page shows: begin drops the older load and marks a new one running, show
 * records the outcome and tells listeners.
 */
#include "core/ui_kit/page_load.h"

namespace porlu::core {

QString loadStateName(LoadState state)
{
    switch (state) {
    case LoadState::loading: return u"loading"_qs;
    case LoadState::content: return u"content"_qs;
    case LoadState::empty: return u"empty"_qs;
    case LoadState::error: return u"error"_qs;
    case LoadState::notFound: return u"notFound"_qs;
    }
    return {};
}

PageLoad::PageLoad(LoadState initial, QObject *parent)
    : QObject(parent)
    , m_state(initial)
    , m_history{initial}
{}

void PageLoad::begin()
{
    m_scope.restart();
    m_running = true;
}

void PageLoad::begin(LoadState shown)
{
    begin();
    show(shown);
}

void PageLoad::show(LoadState state)
{
    // Comes before the test for an unchanged state: a reload that ends in content again must stop
    // running, though nothing is emitted.
    if (state != LoadState::loading)
        m_running = false;
    if (state == m_state)
        return;
    m_state = state;
    m_history.append(state);
    Q_EMIT stateChanged(state);
}

} // namespace porlu::core
