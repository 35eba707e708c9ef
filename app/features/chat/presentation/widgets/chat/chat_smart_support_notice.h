#pragma once

#include "porlu/api/model/message_send_response_dto.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace porlu::features::chat {

enum class SmartSupportNoticeTone {
    info,
    warning,
    error
};

// What the assistant's send reply says about where its answer came from.
struct SmartSupportNotice {
    QString text;
    QString icon;
    SmartSupportNoticeTone tone = SmartSupportNoticeTone::info;

    friend bool operator==(const SmartSupportNotice &, const SmartSupportNotice &) = default;
};

// The notice a reply of the assistant calls for; none for no reply, a rule's answer or no source.
std::optional<SmartSupportNotice> chatSmartSupportNoticeFrom(const std::optional<api::MessageSendResponseDTO> &reply);

// The notice across the conversation, between the messages and the input bar, tinted by its tone.
class SmartSupportNoticeBanner : public QWidget
{
    Q_OBJECT

public:
    explicit SmartSupportNoticeBanner(QWidget *parent = nullptr);

    void setNotice(const SmartSupportNotice &notice);
    const SmartSupportNotice &notice() const { return m_notice; }
    QColor toneColour() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SmartSupportNotice m_notice;
    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
};

} // namespace porlu::features::chat
