#pragma once

#include <QCoroTask>

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;

namespace porlu::core {

// The header card of a secondary page: icon, title, subtitle and the page's actions. Read as "title，subtitle".
class SecondaryFlowHeader : public QWidget
{
    Q_OBJECT

public:
    SecondaryFlowHeader(const QString &title, const QString &subtitle, const QString &icon, QList<QWidget *> actions,
                        QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The titled card of a section of a secondary page.
class SecondarySectionCard : public QWidget
{
    Q_OBJECT

public:
    SecondarySectionCard(const QString &title, const QString &icon, const std::optional<QString> &subtitle,
                         QWidget *child, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// An expandable row announced as a button with a label of its own.
class SemanticExpansionTile : public QWidget
{
    Q_OBJECT

public:
    SemanticExpansionTile(const QString &semanticLabel, QWidget *title, QList<QWidget *> children,
                          bool initiallyExpanded = false, bool maintainState = false, QWidget *parent = nullptr);
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QToolButton *header() const { return m_header; }

private:
    QToolButton *m_header;
    QWidget *m_body;
    bool m_expanded = false;
};

// The frame of the secondary pages: back button and title in the app bar, the header card and the sections
// in a centred column at most 920 wide.
class SecondaryFlowScaffold : public QWidget
{
    Q_OBJECT

public:
    struct Options {
        QString title;
        QString subtitle;
        QString icon;
        QList<QWidget *> children;
        QList<QWidget *> headerActions;
        std::function<QCoro::Task<>()> onRefresh;
        std::function<void()> onBack; // closes the page (the navigator's pop)
    };

    explicit SecondaryFlowScaffold(Options options, QWidget *parent = nullptr);
    QToolButton *backButton() const { return m_back; }

private:
    QToolButton *m_back = nullptr;
};

} // namespace porlu::core
