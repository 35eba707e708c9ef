// Builds a label holding a child QLabel, which Qt's parent ownership deletes with it.
PlainLabel::PlainLabel(QWidget *parent)
    : QLabel(parent)
{
    auto *inner = new QLabel(this);
}
