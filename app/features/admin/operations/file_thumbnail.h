#pragma once

#include "porlu/api/model/file_record.h"

#include <QColor>

#include <functional>

namespace porlu::features::admin {

// A square of `size`: an image record's picture under a veil with a zoom icon (a tap runs `onTap`), or the
// type icon on a tint of the type colour (no tap). The picture is decoded at the square's size.
class FileThumbnail : public QWidget
{
    Q_OBJECT

public:
    FileThumbnail(const api::FileRecord &record, int size, std::function<void()> onTap, QWidget *parent = nullptr);
    bool isImage() const { return m_image; }
    QWidget *picture() const { return m_picture; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_image;
    QColor m_color;
    std::function<void()> m_onTap;
    QWidget *m_picture = nullptr;
};

} // namespace porlu::features::admin
