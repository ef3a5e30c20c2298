#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs Drive on the next modal window that appears (checked every few milliseconds from the
// nested event loop of exec()), so that a test can answer a modal dialog with keys and clicks.
inline void WhenModalShown(std::function<void(QWidget*)> Drive) {
  auto* Poll = new QTimer(qApp);
  QPointer<QWidget> Before = QApplication::activeModalWidget();
  QObject::connect(Poll, &QTimer::timeout, Poll, [Poll, Before, Drive = std::move(Drive)] {
    QWidget* Modal = QApplication::activeModalWidget();
    if (!Modal || Modal == Before || !Modal->isVisible()) return;
    Poll->stop();
    Poll->deleteLater();
    Drive(Modal);
  });
  Poll->start(5);
}
