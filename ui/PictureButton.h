#pragma once
// CPictureButton: a button drawn as a picture, with a second picture while it is held down,
// at a fixed size in logical pixels. The pictures are SVG files drawn straight onto the
// screen, so they stay sharp on high-density screens. Used for the input dialog's "Big"
// button and refuel mark and the big input's backspace key; owned by its dialog.

#include <QAbstractButton>
#include <QString>

class QSvgRenderer;

class CPictureButton final : public QAbstractButton {
    Q_OBJECT
public:
    CPictureButton(QWidget* parent, int number, const QSize& size);
    ~CPictureButton() override;

    // Resource paths of the two pictures; an empty pressed path shows the normal one.
    void SetPictures(const QString& normal, const QString& pressed = QString());
    const QString& NormalPicture() const { return m_normalPath; }

    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize m_size;
    QString m_normalPath;
    QString m_pressedPath;
    QSvgRenderer* m_normal;
    QSvgRenderer* m_pressed;
};
