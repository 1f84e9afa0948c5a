#pragma once
// Helpers of the widget tests: mouse events Qt's test library does not send, and the modal
// window that a call opens, answered from a timer while the call waits for it.

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <functional>

// Runs answer on the first modal window that appears, then returns; the caller then makes the
// call that opens the window. A window that the answer leaves open is closed after five seconds,
// so a failing test fails instead of waiting for ever.
inline void AnswerNextModal(std::function<void(QWidget& window)> answer) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  auto* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(timer, &QTimer::timeout, [timer, clock, answer] {
    QWidget* window = QApplication::activeModalWidget();
    const bool late = clock->elapsed() > 5000;
    if (!late && (!window || !window->isVisible())) return;
    timer->stop();
    timer->deleteLater();
    delete clock;
    if (late) {
      if (window) window->close();
      return;
    }
    answer(*window);
  });
  timer->start();
}

inline void SendWheel(QWidget& widget, int delta, Qt::KeyboardModifiers keys = Qt::NoModifier) {
  const QPointF at = widget.rect().center();
  QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, keys, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&widget, &event);
}

// A mouse move without buttons, straight to the widget (the test library moves the cursor).
inline void SendMove(QWidget& widget, const QPoint& at) {
  QMouseEvent event(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}
