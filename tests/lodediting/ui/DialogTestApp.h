#pragma once
// What the dialog tests of the LOD editing window share: one application for the run, and screenshots
// written into the build folder.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace ns::test {

inline QApplication& app() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QApplication instance(argc, argv);
    return instance;
}

inline void shot(QWidget& w, const char* name) {
    w.adjustSize();
    const std::string file = std::string(NODESMITH_BUILD_DIR) + "/" + name;
    EXPECT_TRUE(w.grab().toImage().save(QString::fromStdString(file))) << file;
}

// Mouse events sent by hand: a device of the test's own, never freed, since the application's default
// one would be destroyed with the application at exit, after what it needs.
inline void sendMouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton b) {
    static const QPointingDevice* device =
        new QPointingDevice("dialog test mouse", 9102, QInputDevice::DeviceType::Mouse,
                            QPointingDevice::PointerType::Generic, QInputDevice::Capability::Position, 1, 3);
    QMouseEvent e(type, at, at, w->mapToGlobal(at), b,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b), Qt::NoModifier,
                  device);
    QApplication::sendEvent(w, &e);
}

} // namespace ns::test
