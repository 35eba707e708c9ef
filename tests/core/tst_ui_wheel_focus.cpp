// The wheel over a combo box, spin box or slider: only a focused one takes it, else the scroll area scrolls.
#include "core/ui_kit/wheel_focus_guard.h"

#include "wheel_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

using namespace porlu::core;

namespace {

enum class Choice {
    comboBox,
    editableComboBox,
    spinBox,
    slider
};

QWidget *makeChoice(Choice kind, QWidget *parent)
{
    switch (kind) {
    case Choice::comboBox:
    case Choice::editableComboBox: {
        auto *box = new QComboBox(parent);
        box->addItems({u"Black Cat Express"_qs, u"Taiwan Home Delivery"_qs, u"Post"_qs});
        box->setEditable(kind == Choice::editableComboBox);
        return box;
    }
    case Choice::spinBox: {
        auto *box = new QSpinBox(parent);
        box->setRange(0, 100);
        box->setValue(50);
        return box;
    }
    case Choice::slider: {
        auto *slider = new QSlider(Qt::Horizontal, parent);
        slider->setRange(0, 100);
        slider->setValue(50);
        return slider;
    }
    }
    return nullptr;
}

int valueOf(QWidget *choice)
{
    if (auto *box = qobject_cast<QComboBox *>(choice))
        return box->currentIndex();
    if (auto *box = qobject_cast<QSpinBox *>(choice))
        return box->value();
    return qobject_cast<QSlider *>(choice)->value();
}

// One notch down over the middle of `target`, passed up the parents while nobody takes it, as the window system's
// wheel is.
void turnWheelOver(QWidget *target)
{
    porlu::test::turnWheel(target, target->rect().center(), QPoint(0, -120));
}

// A scroll area with tall content, the choice near its top, in sight.
struct ScrollingForm {
    QScrollArea area;
    QLineEdit *typing = nullptr;
    QWidget *choice = nullptr;

    explicit ScrollingForm(Choice kind)
    {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        // The field the user is typing in: it holds the focus, not the choice below it.
        typing = new QLineEdit(content);
        column->addWidget(typing);
        choice = makeChoice(kind, content);
        column->addWidget(choice);
        column->addSpacing(2000);
        area.setWidgetResizable(true);
        area.setWidget(content);
        area.resize(300, 240);
    }
};

} // namespace

Q_DECLARE_METATYPE(Choice)

class TstUiWheelFocus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(WheelFocusGuard::install()); }

    void choices_data()
    {
        QTest::addColumn<Choice>("kind");
        QTest::newRow("combo box") << Choice::comboBox;
        QTest::newRow("editable combo box") << Choice::editableComboBox;
        QTest::newRow("spin box") << Choice::spinBox;
        QTest::newRow("slider") << Choice::slider;
    }

    // The wheel passing over an unfocused choice changes nothing; the area scrolls instead.
    void unfocusedChoiceLetsTheAreaScroll_data() { choices_data(); }
    void unfocusedChoiceLetsTheAreaScroll()
    {
        QFETCH(Choice, kind);
        ScrollingForm form(kind);
        form.area.show();
        QVERIFY(QTest::qWaitForWindowActive(&form.area));
        form.typing->setFocus();
        QTRY_VERIFY(form.typing->hasFocus());
        QVERIFY(!form.choice->hasFocus());
        const int before = valueOf(form.choice);
        QCOMPARE(form.area.verticalScrollBar()->value(), 0);
        // Over the box's own line edit where it has one, as the pointer would be.
        QWidget *under = form.choice->childAt(form.choice->rect().center());
        turnWheelOver(under ? under : form.choice);
        QCOMPARE(valueOf(form.choice), before);
        QVERIFY(form.area.verticalScrollBar()->value() > 0);
        // Nor did the wheel take the focus to the choice.
        QVERIFY(form.typing->hasFocus());
    }

    // A choice the user has focused (clicked or tabbed to) still takes the wheel, and the area stays.
    void focusedChoiceTakesTheWheel_data() { choices_data(); }
    void focusedChoiceTakesTheWheel()
    {
        QFETCH(Choice, kind);
        ScrollingForm form(kind);
        form.area.show();
        QVERIFY(QTest::qWaitForWindowActive(&form.area));
        form.choice->setFocus();
        QTRY_VERIFY(form.choice->hasFocus());
        const int before = valueOf(form.choice);
        turnWheelOver(form.choice);
        QVERIFY(valueOf(form.choice) != before);
        QCOMPARE(form.area.verticalScrollBar()->value(), 0);
    }

    // A dialog whose first control is the choice hands it the focus when it opens: that focus is the window's,
    // not the user's, so the wheel right after opening scrolls the dialog's body and keeps the choice; once the
    // user clicks the choice it takes the wheel. Dialogs opened over a page and over another dialog alike.
    void aDialogsFirstChoiceKeepsItsValueUntilTheUserFocusesIt_data()
    {
        QTest::addColumn<Choice>("kind");
        QTest::addColumn<bool>("overADialog");
        QTest::newRow("combo box over a page") << Choice::comboBox << false;
        QTest::newRow("editable combo box over a page") << Choice::editableComboBox << false;
        QTest::newRow("spin box over a page") << Choice::spinBox << false;
        QTest::newRow("combo box over a dialog") << Choice::comboBox << true;
        QTest::newRow("spin box over a dialog") << Choice::spinBox << true;
    }
    void aDialogsFirstChoiceKeepsItsValueUntilTheUserFocusesIt()
    {
        QFETCH(Choice, kind);
        QFETCH(bool, overADialog);
        QWidget page;
        page.resize(600, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QWidget *owner = &page;
        std::unique_ptr<QDialog> outer;
        if (overADialog) {
            outer = std::make_unique<QDialog>(&page);
            outer->resize(400, 300);
            outer->open();
            QVERIFY(QTest::qWaitForWindowActive(outer.get()));
            owner = outer.get();
        }
        auto *dialog = new QDialog(owner);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        auto *column = new QVBoxLayout(dialog);
        auto *area = new QScrollArea(dialog);
        // As the program's dialogs are: the body scrolls, its first control takes the focus.
        area->setFocusPolicy(Qt::NoFocus);
        auto *content = new QWidget;
        auto *body = new QVBoxLayout(content);
        QWidget *choice = makeChoice(kind, content);
        body->addWidget(choice);
        auto *field = new QLineEdit(content);
        body->addWidget(field);
        body->addSpacing(2000);
        area->setWidgetResizable(true);
        area->setWidget(content);
        column->addWidget(area);
        dialog->resize(300, 240);
        dialog->open();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTRY_VERIFY(choice->hasFocus());
        const int before = valueOf(choice);
        QWidget *under = choice->childAt(choice->rect().center());
        turnWheelOver(under ? under : choice);
        QCOMPARE(valueOf(choice), before);
        QVERIFY(area->verticalScrollBar()->value() > 0);
        area->verticalScrollBar()->setValue(0);
        // Tabbed away and back by the user: the wheel is its own again.
        field->setFocus(Qt::TabFocusReason);
        choice->setFocus(Qt::BacktabFocusReason);
        QVERIFY(choice->hasFocus());
        turnWheelOver(choice);
        QVERIFY(valueOf(choice) != before);
        dialog->close();
    }

    // Choices made after the guard, in a dialog, no longer take the focus from the wheel; those made before it
    // neither.
    void noChoiceTakesFocusFromTheWheel()
    {
        QDialog dialog;
        auto *column = new QVBoxLayout(&dialog);
        QList<QWidget *> choices;
        for (Choice kind : {Choice::comboBox, Choice::spinBox, Choice::slider}) {
            choices.append(makeChoice(kind, &dialog));
            column->addWidget(choices.last());
        }
        QCOMPARE(choices.first()->focusPolicy(), Qt::WheelFocus);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (QWidget *choice : std::as_const(choices))
            QVERIFY2((choice->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus, choice->metaObject()->className());
        QCOMPARE(choices.first()->focusPolicy(), Qt::StrongFocus);
    }

    // Other widgets keep their wheel: a list inside the area scrolls itself, not the area.
    void otherWidgetsKeepTheWheel()
    {
        QScrollArea outer;
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        auto *inner = new QScrollArea(content);
        auto *innerContent = new QWidget;
        innerContent->setMinimumHeight(2000);
        inner->setWidget(innerContent);
        inner->setFixedHeight(120);
        column->addWidget(inner);
        column->addSpacing(2000);
        outer.setWidgetResizable(true);
        outer.setWidget(content);
        outer.resize(300, 240);
        outer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&outer));
        turnWheelOver(inner->viewport());
        QVERIFY(inner->verticalScrollBar()->value() > 0);
        QCOMPARE(outer.verticalScrollBar()->value(), 0);
        QCOMPARE(WheelFocusGuard::install(), WheelFocusGuard::install());
    }
};

QTEST_MAIN(TstUiWheelFocus)
#include "tst_ui_wheel_focus.moc"
