/*
 * Holds one text and stores it before signalling the change; setting an equal text signals
 * nothing, so bound inputs cannot echo endlessly.
 */
#include "features/seller/domain/text_controller.h"

namespace porlu::features::seller {

TextController::TextController(QString text, QObject *parent)
    : QObject(parent)
    , m_text(std::move(text))
{}

void TextController::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged(m_text);
}

} // namespace porlu::features::seller

#include "moc_text_controller.cpp"
