#pragma once

#include <QAbstractButton>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace porlu::core {
class CachedNetworkImage;
class DisputeImagePreview;
} // namespace porlu::core

namespace porlu::features::orders {

// One 100 by 100 evidence photo: cropped to fill, a 1-pixel outline-variant border, radius 8, the loading
// placeholder meanwhile and a broken-image icon on failure. With `onOpen` it is a button that calls it.
class EvidenceImageTile : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kSize = 100;

    EvidenceImageTile(const QString &url, std::function<void()> onOpen, QWidget *parent = nullptr);
    QString url() const { return m_url; }
    core::CachedNetworkImage *image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_url;
    core::CachedNetworkImage *m_image;
};

// The tiles flowing with 8 of space between tiles and rows. `onOpen` (may be empty) gets the tapped address.
QWidget *buildEvidenceTiles(const QStringList &urls, std::function<void(const QString &)> onOpen,
                            QWidget *parent = nullptr);

// The zoomable full-window preview of one evidence photo with a close button near its top-right corner.
core::DisputeImagePreview *openEvidencePreview(QWidget *context, const QString &url);

} // namespace porlu::features::orders
