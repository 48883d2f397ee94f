// Drives the next modal window from a test: waits (polling the event loop
// the window runs) for a modal widget other than `notThis`, then hands it
// to `act`, which answers it.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace tamarek::report::testing {

inline void whenModalAppears(std::function<void(QWidget*)> act, QWidget* notThis = nullptr, int triesLeft = 500) {
    QTimer::singleShot(10, [act = std::move(act), notThis, triesLeft]() mutable {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w != notThis && w->isVisible()) {
            act(w);
        } else if (triesLeft > 0) {
            whenModalAppears(std::move(act), notThis, triesLeft - 1);
        }
    });
}

}  // namespace tamarek::report::testing
