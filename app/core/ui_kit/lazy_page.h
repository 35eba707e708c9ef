#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace porlu::core {

// A page that builds its content the first time it is shown, so a shell with several tabs builds only the
// one in view. The content is clipped to the page: however tall its minimum, it never grows the window.
class LazyPage : public QWidget
{
    Q_OBJECT

public:
    using Builder = std::function<QWidget *()>;

    explicit LazyPage(Builder builder, QWidget *parent = nullptr);

    // The built content; null until the page is first shown.
    QWidget *content() const { return m_content; }
    // Builds the content now if it is not built yet.
    QWidget *ensureBuilt();
    // Before a new theme: content that does not show it in place (followsTheme) is built again, at once when the
    // page is in view (restoreTheme), else when it is next shown. Hidden content is deleted a moment after the
    // switch, so the switch does not pay for deleting it.
    void releaseForTheme();
    void restoreTheme();
    // The same before a new language, for content that does not take it in place (followsLanguage).
    void releaseForLanguage();
    // Deletes the built content now (built again when next shown); false when none was built.
    bool dropBuilt();

    QSize minimumSizeHint() const override { return {0, 0}; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void built(QWidget *content);

protected:
    void showEvent(QShowEvent *event) override;

private:
    Builder m_builder;
    void dropContent();
    void releaseUnlessKept(bool kept);

    QPointer<QWidget> m_content;
    bool m_built = false;
    bool m_stale = false;
};

} // namespace porlu::core
