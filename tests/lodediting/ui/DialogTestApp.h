#pragma once
// What the dialog tests of the LOD editing window share: one application for the run, and screenshots
// written into the build folder.
#include <QApplication>
#include <QImage>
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

} // namespace ns::test
