#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace porlu::core {
class CachedNetworkImage;
}

namespace porlu::features::call {

// A round picture of the other party: the avatar image when an address is given, else the first character
// of the name upper-cased on a tinted disc ("U" for an empty name, or while the image cannot be had).
class CallAvatar : public QWidget
{
    Q_OBJECT

public:
    struct Look {
        int radius = 40;
        int letterSize = 24;
        QColor disc;
        QColor letter;
        bool boldLetter = false;
    };

    CallAvatar(const std::optional<QString> &avatar, const QString &name, Look look, QWidget *parent = nullptr);

    static QString initialOf(const QString &name);
    QString letter() const { return m_letter; }
    bool showsImage() const;
    std::optional<QString> avatarUrl() const { return m_avatar; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QString> m_avatar;
    QString m_letter;
    Look m_look;
    core::CachedNetworkImage *m_image = nullptr;
    bool m_imageFailed = false;
};

} // namespace porlu::features::call
