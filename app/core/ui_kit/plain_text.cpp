#include "core/ui_kit/plain_text.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QTextDocument>

namespace porlu::core {

namespace {

// What a label of that shape measured: its hints (width < 0) or its height at a width.
struct KnownSize {
    PlainLabelShape shape;
    int width = -1;
    QSize hint;
    QSize minimum;
    int height = 0;
};

constexpr int kKnownSizes = 4096;

class KnownSizes
{
public:
    const KnownSize *find(const QString &text, const PlainLabelShape &shape, int width) const
    {
        const auto it = m_known.constFind(text);
        if (it == m_known.cend())
            return nullptr;
        for (const KnownSize &known : *it) {
            if (known.width == width && known.shape == shape)
                return &known;
        }
        return nullptr;
    }

    void add(const QString &text, KnownSize known)
    {
        // A run shows a few hundred texts; a long one with many more starts again rather than track their age.
        if (m_count >= kKnownSizes)
            clear();
        m_known[text].append(std::move(known));
        ++m_count;
    }

    void clear()
    {
        m_known.clear();
        m_count = 0;
    }

private:
    QHash<QString, QList<KnownSize>> m_known;
    int m_count = 0;
};

KnownSizes &knownSizes()
{
    static KnownSizes known;
    static const bool followsFonts = [] {
        // Its fonts go while the application's fonts are still there, and a font added or removed may change
        // what any text measures.
        qAddPostRoutine([] { knownSizes().clear(); });
        if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [] { knownSizes().clear(); });
        return true;
    }();
    Q_UNUSED(followsFonts)
    return known;
}

PlainLabelShape shapeOf(const QLabel &label)
{
    return PlainLabelShape{label.font(),
                           label.contentsMargins(),
                           label.minimumSize(),
                           label.maximumSize(),
                           int(label.alignment()),
                           int(label.textFormat()),
                           int(label.textInteractionFlags()),
                           label.margin(),
                           label.indent(),
                           label.frameWidth(),
                           label.logicalDpiY(),
                           label.wordWrap(),
                           label.layoutDirection() == Qt::RightToLeft,
                           label.buddy() != nullptr};
}

// Whether a label's sizes may be kept for the run: not while it shows no text, has a buddy (the style then says how
// its mnemonic is drawn) or takes a style sheet (which may pad it in ways the shape does not hold).
bool keptForRun(const QLabel &label, const PlainLabelShape &shape)
{
    return !label.text().isEmpty() && !shape.buddy && !label.testAttribute(Qt::WA_StyleSheetTarget);
}

} // namespace

PlainLabel::PlainLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

PlainLabel::PlainLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

int PlainLabel::heightForWidth(int width) const
{
    const QString shown = text();
    if (shown.isEmpty())
        return QLabel::heightForWidth(width);
    const PlainLabelShape shape = shapeOf(*this);
    for (const Height &known : std::as_const(m_heights)) {
        if (known.width == width && known.text == shown && known.shape == shape)
            return known.height;
    }
    const bool shared = width >= 0 && keptForRun(*this, shape);
    const KnownSize *kept = shared ? knownSizes().find(shown, shape, width) : nullptr;
    const int height = kept ? kept->height : QLabel::heightForWidth(width);
    if (shared && !kept)
        knownSizes().add(shown, {shape, width, {}, {}, height});
    if (m_heights.size() >= 4)
        m_heights.removeLast();
    m_heights.prepend({width, height, shown, shape});
    return height;
}

QSize PlainLabel::sizeHint() const
{
    return hints().hint;
}

QSize PlainLabel::minimumSizeHint() const
{
    return hints().minimum;
}

PlainLabel::Hints PlainLabel::hints() const
{
    ensurePolished();
    const PlainLabelShape shape = shapeOf(*this);
    if (!keptForRun(*this, shape)) {
        m_hints.reset();
        return {QString(), {}, sizePolicy(), QLabel::sizeHint(), QLabel::minimumSizeHint()};
    }
    const QString shown = text();
    if (m_hints && m_hints->text == shown && m_hints->policy == sizePolicy()) {
        PlainLabelShape within = shape;
        within.minimum = m_hints->shape.minimum;
        within.maximum = m_hints->shape.maximum;
        if (within == m_hints->shape)
            return *m_hints;
    }
    if (const KnownSize *kept = knownSizes().find(shown, shape, -1)) {
        m_hints = Hints{shown, shape, sizePolicy(), kept->hint, kept->minimum};
        return *m_hints;
    }
    // QLabel answers from its own hints when only the limits moved since it measured them: those are not kept for
    // another label.
    const bool measuredAnew =
        !m_hints || (m_hints->shape.minimum == shape.minimum && m_hints->shape.maximum == shape.maximum);
    const QSize minimum = QLabel::minimumSizeHint();
    const QSize hint = QLabel::sizeHint();
    if (measuredAnew)
        knownSizes().add(shown, {shape, -1, hint, minimum, 0});
    m_hints = Hints{shown, shape, sizePolicy(), hint, minimum};
    return *m_hints;
}

bool PlainLabel::event(QEvent *event)
{
    // QLabel measures its hints again after these, and so does this one.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange
        || event->type() == QEvent::ContentsRectChange)
        m_hints.reset();
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
    case QEvent::LayoutDirectionChange:
    case QEvent::ContentsRectChange:
        m_heights.clear();
        break;
    default: break;
    }
    return QLabel::event(event);
}

QLabel *makeTextLabel(QWidget *parent)
{
    return new PlainLabel(parent);
}

QLabel *makeTextLabel(const QString &text, QWidget *parent)
{
    return new PlainLabel(text, parent);
}

QString plainToolTip(const QString &text)
{
    // The tooltip's label decides by the same test.
    if (!Qt::mightBeRichText(text))
        return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

} // namespace porlu::core
