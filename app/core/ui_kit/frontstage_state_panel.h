#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace porlu::core {

// The state panel of the user-facing screens: an icon in a disc, a title, a message, an optional footer and
// a wrapping row of actions. Read as one node "title，message".
class FrontstageStatePanel : public QWidget
{
    Q_OBJECT

public:
    FrontstageStatePanel(const QString &icon, const QString &title, const QString &message,
                         std::optional<QColor> iconColor = std::nullopt, QWidget *footer = nullptr,
                         QList<QWidget *> actions = {}, QWidget *parent = nullptr);
    static QString semanticLabelFor(const QString &title, const QString &message);
};

// A larger empty-content panel with up to two buttons.
class EmptyState : public QWidget
{
    Q_OBJECT

public:
    EmptyState(const QString &icon, const QString &title, const QString &message, std::function<void()> onAction = {},
               const std::optional<QString> &actionLabel = std::nullopt, std::function<void()> onSecondaryAction = {},
               const std::optional<QString> &secondaryActionLabel = std::nullopt, QWidget *parent = nullptr);
};

class FrontstageEmptyState : public EmptyState
{
    Q_OBJECT

public:
    using EmptyState::EmptyState;
};

// A load failure with a retry button.
class ErrorState : public QWidget
{
    Q_OBJECT

public:
    ErrorState(const QString &message, std::function<void()> onRetry, QWidget *parent = nullptr);
};

// The last row of a paged list: nothing, a spinner, or the end-of-list note.
class FrontstageListEndState : public QWidget
{
    Q_OBJECT

public:
    enum class Shown {
        nothing,
        spinner,
        endNote
    };
    FrontstageListEndState(bool hasMore, bool isLoading, std::optional<qreal> maxWidth = std::nullopt,
                           QWidget *parent = nullptr);
    Shown shown() const { return m_shown; }
    static Shown decide(bool hasMore, bool isLoading);

private:
    Shown m_shown;
};

} // namespace porlu::core
