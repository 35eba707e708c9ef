/*
 * Shows a side drawer over the window for choosing a conversion template and, once products exist,
 * for setting the rate and margin of a conversion. open() puts the drawer inside an overlay that
 * dims the window and owns it from then on; one animation value between 0 and 1 drives both the
 * drawer's position and the dimming. The content is built from Inputs and rebuilt as a whole when
 * setInputs replaces them, and choices go back through the callbacks held in Inputs. Each way of
 * closing ends in closeDrawer, which slides the drawer out and then deletes the overlay with
 * everything in it.
 */
#include "features/product_import/presentation/templates/pc_template_selector_drawer.h"

#include "features/product_import/presentation/templates/template_item_card.h"

#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <memory>

namespace porlu::features::product_import {

// The scrim over the window that holds the drawer at its trailing edge.
class TemplateDrawerOverlay : public QWidget
{
public:
    // Takes the drawer over from the window, so deleting the overlay deletes the drawer too. The
    // event filter lets the overlay follow the window's size, and the focus policy lets it take
    // the keyboard focus for Escape.
    TemplateDrawerOverlay(QWidget *window, PcTemplateSelectorDrawer *drawer)
        : QWidget(window)
        , m_drawer(drawer)
    {
        setObjectName(u"templateDrawerOverlay"_qs);
        setGeometry(window->rect());
        drawer->setParent(this);
        window->installEventFilter(this);
        setFocusPolicy(Qt::StrongFocus);
    }

    // Where the drawer stands at `slide` (0 outside the window, 1 in place).
    void placeDrawer(qreal slide)
    {
        // A window narrower than kWidth gets a drawer of its own width. For example, a 400-pixel
        // drawer in a 1000-pixel window at slide 0.5 shows 200 pixels: x is 800 left-to-right and
        // -200 right-to-left, where the hidden half lies beyond the left edge.
        const int width = std::min(PcTemplateSelectorDrawer::kWidth, this->width());
        const int shown = qRound(width * slide);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const int x = rtl ? shown - width : this->width() - shown;
        m_drawer->setGeometry(x, 0, width, height());
        // Kept for two uses: the strength of the dimming in paintEvent, and the position to
        // restore when the window is resized.
        m_scrim = slide;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The black fades in with the slide: alpha is 0 at slide 0, 69 at 0.5 and 138 when the
        // drawer is in place.
        painter.fillRect(rect(), QColor(0, 0, 0, int(138 * m_scrim)));
    }
    void mousePressEvent(QMouseEvent *) override { m_drawer->closeDrawer(); }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Keys that no widget inside the drawer accepts rise to this parent, so Escape can also
        // close the drawer while the focus is in one of its children.
        if (event->key() == Qt::Key_Escape)
            m_drawer->closeDrawer();
        else
            QWidget::keyPressEvent(event);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            // The overlay must take the new size first, because placeDrawer measures against it.
            // Passing the stored slide keeps a drawer that is still moving at its current point
            // instead of jumping to the end.
            setGeometry(parentWidget()->rect());
            placeDrawer(m_scrim);
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    PcTemplateSelectorDrawer *m_drawer;
    qreal m_scrim = 0;
};

namespace {

// Plain text format makes markup in a text appear as typed, and word wrap keeps long translations
// inside the drawer's width.
QLabel *drawerPlainLabel(const QString &text, const core::TextStyleSpec &style, QWidget *parent)
{
    QLabel *label = core::makePlainLabel(text, style, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Builds a number field with its helper line below. The helper's object name is the field's name
// with "Helper" added, so the two can be found separately.
QWidget *drawerField(const QString &objectName, const QString &label, const QString &hint, const QString &helper,
                     const QString &text, std::function<void(const QString &)> edited, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    core::AppTextField::Options options;
    options.label = label;
    options.hint = hint;
    options.keyboardType = core::KeyboardType::number;
    // The opener hears of the seller's edits only, not of the text it gave.
    auto filled = std::make_shared<bool>(false);
    // The flag is shared because this callback moves into the options before the text is set. A
    // bool captured by value would stay false in the callback's copy, and no edit would ever be
    // passed on.
    options.onChanged = [filled, edited = std::move(edited)](const QString &value) {
        if (*filled && edited)
            edited(value);
    };
    auto *field = new core::AppTextField(std::move(options), box);
    field->setObjectName(objectName);
    field->setText(text);
    *filled = true;
    column->addWidget(field);
    QLabel *helperLabel = drawerPlainLabel(
        helper,
        core::themeTextStyle(box, core::TextStyle::bodySmall, std::nullopt, core::kitScheme(box).onSurfaceVariant),
        box);
    helperLabel->setObjectName(objectName + u"Helper"_qs);
    column->addWidget(helperLabel);
    return box;
}

} // namespace

PcTemplateSelectorDrawer::PcTemplateSelectorDrawer(Inputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(u"pcTemplateSelectorDrawer"_qs);
    setAutoFillBackground(true);
    QPalette surface = palette();
    surface.setColor(QPalette::Window, core::kitScheme(parent ? parent : this).surface);
    setPalette(surface);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Comes last, since rebuild adds the body to m_layout.
    rebuild();
}

// Creates the drawer and its overlay, starts the slide and returns at once. The overlay owns the
// drawer and deletes it after closing, so a caller that keeps the pointer must drop it on closed()
// or hold it in a QPointer.
PcTemplateSelectorDrawer *PcTemplateSelectorDrawer::open(QWidget *context, Inputs inputs)
{
    QWidget *window = context->window();
    auto *drawer = new PcTemplateSelectorDrawer(std::move(inputs), window);
    auto *overlay = new TemplateDrawerOverlay(window, drawer);
    drawer->m_overlay = overlay;
    drawer->m_slide = new QVariantAnimation(drawer);
    drawer->m_slide->setDuration(250);
    drawer->m_slide->setEasingCurve(QEasingCurve::OutCubic);
    drawer->m_slide->setStartValue(0.0);
    drawer->m_slide->setEndValue(1.0);
    connect(drawer->m_slide, &QVariantAnimation::valueChanged, overlay,
            [overlay](const QVariant &value) { overlay->placeDrawer(value.toReal()); });
    // The drawer is put outside the window before the overlay appears, so it is not seen in place
    // for a moment before it slides in. The overlay's show() also shows the drawer, which is its
    // child by now.
    overlay->placeDrawer(0);
    overlay->show();
    overlay->raise();
    overlay->setFocus();
    drawer->m_slide->start();
    return drawer;
}

// The whole body is replaced, and with it the focus, the scroll position and the typed text. The
// fields are filled again from Inputs, so these must carry the current rate and margin.
void PcTemplateSelectorDrawer::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    rebuild();
}

void PcTemplateSelectorDrawer::closeDrawer()
{
    // Several paths can ask for closing, even while the drawer is already sliding out. The flag
    // makes closed() go out once, at the start of the slide and not at its end.
    if (m_closing)
        return;
    m_closing = true;
    Q_EMIT closed();
    // A drawer constructed directly, without open(), has no overlay or animation and just deletes
    // itself.
    if (!m_overlay || !m_slide) {
        deleteLater();
        return;
    }
    QPointer<QWidget> overlay = m_overlay;
    m_slide->stop();
    // Closing starts from where the drawer stands: if it is stopped at 0.4 while opening, it runs
    // from 0.4 back to 0 rather than jumping to 1 first.
    m_slide->setStartValue(m_slide->currentValue().isValid() ? m_slide->currentValue() : QVariant(1.0));
    m_slide->setEndValue(0.0);
    m_slide->setDuration(200);
    // Connected only now, so the end of the opening slide does not remove the overlay. Deletion is
    // deferred because the overlay owns the drawer, which owns the animation that is still
    // emitting this signal.
    connect(m_slide, &QVariantAnimation::finished, overlay, [overlay] {
        if (overlay)
            overlay->deleteLater();
    });
    m_slide->start();
}

void PcTemplateSelectorDrawer::rebuild()
{
    if (m_body) {
        m_layout->removeWidget(m_body);
        // Deferred, because a rebuild can start in a click handler of a button inside this very
        // body, when a callback answers with setInputs.
        m_body->deleteLater();
    }
    // Must be assigned before the build functions run, since they use m_body as the parent of what
    // they create.
    m_body = new QWidget(this);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    auto *scroll = new QScrollArea(m_body);
    scroll->setObjectName(u"templateDrawerScroll"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    auto *sections = new QVBoxLayout(content);
    sections->setContentsMargins(16, 16, 16, 16);
    sections->setSpacing(16);
    sections->addWidget(buildTemplateSection());
    auto *divider = new QWidget(content);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, core::kitScheme(this).outlineVariant);
    divider->setPalette(line);
    sections->addWidget(divider);
    sections->addWidget(buildSettingsSection());
    sections->addStretch(1);
    scroll->setWidget(content);
    // The header stays outside the scroll area, so the close button remains in reach however long
    // the list of templates is.
    column->addWidget(scroll, 1);
    m_layout->addWidget(m_body);
}

QWidget *PcTemplateSelectorDrawer::buildHeader()
{
    const auto &l = l10n::catalogue();
    const auto &scheme = core::kitScheme(this);
    auto *header = new core::RoundedPanel(scheme.surface, QColor(), 0, m_body);
    header->setObjectName(u"templateDrawerHeader"_qs);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(8);
    row->addWidget(new core::IconLabel(u"auto_awesome"_qs, 20, scheme.primary, header));
    row->addWidget(drawerPlainLabel(l.productImportTemplateSettingsTitle(),
                                    core::themeTextStyle(this, core::TextStyle::titleMedium, 700), header),
                   1);
    auto *close = new QToolButton(header);
    close->setObjectName(u"templateDrawerCloseButton"_qs);
    close->setAutoRaise(true);
    close->setIcon(core::kitIcon(u"close"_qs, scheme.onSurfaceVariant, 20));
    close->setToolTip(core::plainToolTip(l.adminClose()));
    close->setAccessibleName(l.adminClose());
    connect(close, &QToolButton::clicked, this, &PcTemplateSelectorDrawer::closeDrawer);
    row->addWidget(close);
    auto *framed = new QWidget(m_body);
    auto *stack = new QVBoxLayout(framed);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(header);
    // The thin line under the header.
    stack->addWidget(new core::RoundedPanel(scheme.outlineVariant, QColor(), 0, framed));
    // Index 1 is the line only because the header was added first.
    stack->itemAt(1)->widget()->setFixedHeight(1);
    return framed;
}

QWidget *PcTemplateSelectorDrawer::buildTemplateSection()
{
    const auto &l = l10n::catalogue();
    auto *section = new QWidget(m_body);
    section->setObjectName(u"templateDrawerTemplateSection"_qs);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(drawerPlainLabel(l.productImportHelpTemplateTitle(),
                                       core::themeTextStyle(this, core::TextStyle::titleSmall, 700), section));

    QPointer<PcTemplateSelectorDrawer> self(this);
    TemplateItemCard::Actions builtInActions;
    builtInActions.tap = [self] {
        if (!self)
            return;
        // The callback is copied before it runs, because it may call setInputs, which would
        // destroy the function being executed. It may also delete the drawer, so self is checked
        // again before closing.
        const auto use = self->m_inputs.useBuiltInConverter;
        if (use)
            use();
        if (self)
            self->closeDrawer();
    };
    auto *builtIn = new TemplateItemCard(u"Costco"_qs, l.productImportCostcoTemplateName(), u"storefront"_qs,
                                         m_inputs.selectedConverter == kBuiltInConverter, true, std::nullopt,
                                         std::move(builtInActions), section);
    builtIn->setObjectName(u"templateItemCard_costco"_qs);
    column->addWidget(builtIn);

    // Without templates of the seller's own the heading is left out too, so no empty group
    // appears.
    if (!m_inputs.templates.isEmpty()) {
        QLabel *custom = drawerPlainLabel(
            l.productImportCustomTemplates(),
            core::themeTextStyle(this, core::TextStyle::labelSmall, 700, core::kitScheme(this).onSurfaceVariant),
            section);
        custom->setObjectName(u"templateDrawerCustomLabel"_qs);
        column->addWidget(custom);
        for (const Template &value : m_inputs.templates) {
            TemplateItemCard::Actions actions;
            // The template is captured by value, so the tap still has its record if
            // m_inputs.templates is replaced in the meantime.
            actions.tap = [self, value] {
                if (!self)
                    return;
                const auto use = self->m_inputs.useTemplate;
                if (use)
                    use(value);
                if (self)
                    self->closeDrawer();
            };
            // These four go to the card unchanged. Unlike tap, they are not wrapped in a call to
            // closeDrawer, so closing is up to the opener.
            actions.edit = m_inputs.edit;
            actions.test = m_inputs.test;
            actions.exportTemplate = m_inputs.exportTemplate;
            actions.remove = m_inputs.remove;
            auto *card =
                new TemplateItemCard(value.name, value.description, u"auto_awesome"_qs,
                                     m_inputs.selectedConverter == value.id, false, value, std::move(actions), section);
            card->setObjectName(u"templateItemCard_"_qs + value.id);
            column->addWidget(card);
        }
    }

    QPushButton *create = core::makeOutlinedButton(l.productImportNewTemplate(), section, u"add"_qs);
    create->setObjectName(u"templateDrawerNewTemplateButton"_qs);
    create->setMinimumHeight(40);
    connect(create, &QPushButton::clicked, this, [self] {
        if (!self)
            return;
        // The order is the reverse of a card tap: the drawer closes first, so closed() has gone
        // out before the opener starts the new template. The local copy keeps the callback usable
        // whatever closing does to the drawer.
        const auto startTemplate = self->m_inputs.newTemplate;
        self->closeDrawer();
        if (startTemplate)
            startTemplate();
    });
    column->addWidget(create);
    return section;
}

QWidget *PcTemplateSelectorDrawer::buildSettingsSection()
{
    const auto &l = l10n::catalogue();
    const auto &scheme = core::kitScheme(this);
    auto *section = new QWidget(m_body);
    section->setObjectName(u"templateDrawerSettingsSection"_qs);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(
        drawerPlainLabel(l.settings(), core::themeTextStyle(this, core::TextStyle::titleSmall, 700), section));
    auto *info = new core::RoundedPanel(core::withOpacity(scheme.primaryContainer, 0.4), QColor(), 8, section);
    info->setObjectName(u"templateDrawerCurrencyInfo"_qs);
    auto *infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(12, 10, 12, 10);
    infoRow->setSpacing(8);
    infoRow->addWidget(new core::IconLabel(u"info_outline"_qs, 18, scheme.primary, info), 0, Qt::AlignTop);
    infoRow->addWidget(drawerPlainLabel(l.productImportCurrencyInfo(), core::UIText::bodySmall(this), info), 1);
    column->addWidget(info);
    // Without products there is nothing to convert, so the section ends after the currency note.
    // Code that looks up the rate or margin field by object name must expect to find none then.
    if (!m_inputs.hasProducts)
        return section;

    auto *usdt = new QWidget(section);
    usdt->setObjectName(u"templateDrawerUsdtSettings"_qs);
    auto *usdtColumn = new QVBoxLayout(usdt);
    usdtColumn->setContentsMargins(0, 0, 0, 0);
    usdtColumn->setSpacing(12);
    usdtColumn->addWidget(drawerPlainLabel(l.productImportConvertToUsdt(),
                                           core::themeTextStyle(this, core::TextStyle::bodyMedium, 600), usdt));
    // Both fields start with the text from Inputs and report edits as raw strings; nothing is
    // parsed or range-checked here.
    usdtColumn->addWidget(drawerField(
        u"templateDrawerExchangeRateField"_qs, l.productImportExchangeRateLabel(m_inputs.sourceCurrency),
        l.sellerProductFormExampleNumber(u"31"_qs), l.productImportExchangeRateHelper(m_inputs.sourceCurrency),
        m_inputs.exchangeRate, m_inputs.exchangeRateEdited, usdt));
    usdtColumn->addWidget(drawerField(u"templateDrawerProfitMarginField"_qs, l.productImportProfitMarginLabel(),
                                      l.productImportProfitMarginHint(), l.productImportProfitMarginHelper(),
                                      m_inputs.profitMargin, m_inputs.profitMarginEdited, usdt));
    QPushButton *convert = core::makeFilledButton(l.productImportConvertToUsdt(), usdt, u"currency_exchange"_qs);
    convert->setObjectName(u"templateDrawerConvertButton"_qs);
    convert->setMinimumHeight(40);
    connect(convert, &QPushButton::clicked, this, [self = QPointer<PcTemplateSelectorDrawer>(this)] {
        if (self && self->m_inputs.convertToUsdt)
            self->m_inputs.convertToUsdt();
    });
    usdtColumn->addWidget(convert);
    column->addWidget(usdt);
    return section;
}

} // namespace porlu::features::product_import

#include "moc_pc_template_selector_drawer.cpp"
