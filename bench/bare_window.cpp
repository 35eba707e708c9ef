// The yardstick of the start-up benchmark: a bare Qt Widgets program showing one empty window, reporting
// its first painted frame the same way the program does. With "--text" it also shows one line of text; with
// "--sign-in" it shows what the program's first page shows, in plain Qt widgets.
#include "core/utils/process_figures.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class EmptyWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), palette().window()); }
};

// The first paint of any widget of the window, as the program counts it: a page that covers the whole window
// leaves the window itself nothing to paint. Reported once the frame is done.
class FirstFrame : public QObject
{
public:
    explicit FirstFrame(QWidget &window)
        : m_window(window)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_reported && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == &m_window) {
            m_reported = true;
            QTimer::singleShot(0, [] {
                QTextStream(stdout) << "first-frame-ms=0 private-dirty-kib=" << porlu::core::privateDirtyKiB()
                                    << " rss-kib=" << porlu::core::residentKiB() << Qt::endl;
                QTextStream(stdout) << "mapped-libraries=" << porlu::core::mappedLibraries().join(u' ') << Qt::endl;
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget &m_window;
    bool m_reported = false;
};

QLabel *textLabel(const QString &text, QWidget *parent, QFont::Weight weight = QFont::Normal, qreal scale = 1)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setWeight(weight);
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
    return label;
}

QLabel *wrappedLabel(const QString &text, QWidget *parent)
{
    QLabel *label = textLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QLabel *symbol(const QString &name, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(QIcon(u":/bare/"_qs + name + u".svg"_qs).pixmap(size, size));
    return label;
}

QPushButton *button(const QString &text, bool filled, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    QFont font = button->font();
    font.setWeight(QFont::DemiBold);
    button->setFont(font);
    button->setFlat(!filled);
    return button;
}

// The sign-in page of a first start: its texts in the language it starts in, its font sizes and weights, its
// five symbols and its controls, centred in a scrolled column. What Qt itself takes to show that page.
void buildSignInPage(QWidget &window)
{
    auto *outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(&window);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *canvas = new QWidget(scroll);
    scroll->setWidget(canvas);
    auto *centre = new QHBoxLayout(canvas);
    auto *content = new QWidget(canvas);
    content->setMaximumWidth(400);
    centre->addStretch();
    centre->addWidget(content, 1);
    centre->addStretch();
    auto *column = new QVBoxLayout(content);
    column->setSpacing(12);

    auto *top = new QHBoxLayout;
    top->addStretch();
    for (const QString &name : {u"language"_qs, u"brightness_auto"_qs}) {
        auto *toggle = new QToolButton(content);
        toggle->setIcon(QIcon(u":/bare/"_qs + name + u".svg"_qs));
        toggle->setIconSize(QSize(20, 20));
        toggle->setAutoRaise(true);
        top->addWidget(toggle);
    }
    column->addLayout(top);
    auto *header = new QHBoxLayout;
    header->addWidget(symbol(u"storefront"_qs, 48, content));
    header->addWidget(textLabel(u"Porlu Market"_qs, content, QFont::Bold, 1.6), 1);
    column->addLayout(header);
    column->addWidget(wrappedLabel(u"去中心化電商市集，連線買家、賣家與錢包，提供安全、快速的商品交易。"_qs, content));
    auto *notice = new QHBoxLayout;
    notice->addWidget(symbol(u"info"_qs, 18, content), 0, Qt::AlignTop);
    notice->addWidget(wrappedLabel(u"若您還沒有帳號，使用電子郵件登入將自動為您建立帳號。"_qs, content), 1);
    column->addLayout(notice);
    column->addWidget(textLabel(u"電子郵件"_qs, content));
    auto *email = new QLineEdit(content);
    email->addAction(QIcon(u":/bare/email.svg"_qs), QLineEdit::LeadingPosition);
    email->setMinimumHeight(48);
    column->addWidget(email);
    column->addWidget(button(u"傳送驗證碼"_qs, true, content));
    column->addWidget(button(u"使用使用者名稱和密碼登入"_qs, false, content), 0, Qt::AlignHCenter);
    QLabel *loading = wrappedLabel(u"正在檢查可用的登入方式..."_qs, content);
    loading->setAlignment(Qt::AlignCenter);
    column->addWidget(loading);
    auto *registerRow = new QHBoxLayout;
    registerRow->addStretch();
    registerRow->addWidget(textLabel(u"還沒有帳號？"_qs, content));
    registerRow->addWidget(button(u"立即註冊"_qs, false, content));
    registerRow->addStretch();
    column->addLayout(registerRow);
    column->addWidget(button(u"先逛逛，稍後登入"_qs, false, content), 0, Qt::AlignHCenter);
    QLabel *version = wrappedLabel(u"v1.0.0"_qs, content);
    version->setAlignment(Qt::AlignCenter);
    column->addWidget(version);
    column->addStretch();
    email->setFocus();
}

} // namespace

// Built into a copy of the program's executable, this window's entry goes by another name (see bench/CMakeLists.txt).
#ifndef PORLU_BARE_WINDOW_MAIN
#define PORLU_BARE_WINDOW_MAIN main
#endif

int PORLU_BARE_WINDOW_MAIN(int argc, char *argv[])
{
    QApplication app(argc, argv);
    EmptyWindow window;
    window.resize(1280, 800);
    // "--text": the same window with one line of Chinese text, to show what fonts alone cost.
    if (app.arguments().contains(QStringLiteral("--text"))) {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("頁面不存在 Page not found"), &window));
    } else if (app.arguments().contains(QStringLiteral("--sign-in"))) {
        buildSignInPage(window);
    }
    FirstFrame firstFrame(window);
    app.installEventFilter(&firstFrame);
    window.show();
    return app.exec();
}
