#pragma once
// Driving modal dialogs from a test: a script of steps, each answering the
// next modal window that opens (a dialog or a message box), and the few
// helpers the steps use.

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace pulsor::modal {

// A message as a message box shows it: "\r\n" as one line break.
inline QString Shown(std::string_view message) {
  return QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())).replace("\r\n", "\n");
}

// Answers the modal windows that open, in order: each step gets the next
// modal window it has not seen yet. A window no step is left for is
// rejected and counted, so a test never hangs on a dialog it did not expect.
class ModalScript {
 public:
  using Step = std::function<void(QWidget*)>;

  explicit ModalScript(std::vector<Step> steps) : steps_(std::move(steps)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(10);
  }

  size_t stepsLeft() const { return steps_.size() - next_; }
  int unexpected() const { return unexpected_; }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->property("scripted").toBool()) return;
    modal->setProperty("scripted", true);
    if (next_ >= steps_.size()) {
      ++unexpected_;
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      return;
    }
    // Off the timer: a step that opens a message box waits in it, and the
    // timer must go on polling meanwhile.
    QTimer::singleShot(0, modal, [step = steps_[next_++], modal] { step(modal); });
  }

  std::vector<Step> steps_;
  size_t next_ = 0;
  int unexpected_ = 0;
  QTimer timer_;
};

template <class T>
T* Field(QWidget* dialog, const char* name) {
  T* field = dialog ? dialog->findChild<T*>(name) : nullptr;
  EXPECT_NE(field, nullptr) << name;
  return field;
}

inline void ClickOk(QWidget* dialog) {
  auto* buttons = dialog ? dialog->findChild<QDialogButtonBox*>() : nullptr;
  ASSERT_NE(buttons, nullptr);
  buttons->button(QDialogButtonBox::Ok)->click();
}

inline void Cancel(QWidget* dialog) {
  if (auto* d = qobject_cast<QDialog*>(dialog)) d->reject();
}

// A step that checks a message box's text and answers it with `button`.
inline ModalScript::Step Answer(std::string_view message, QMessageBox::StandardButton button) {
  const QString text = Shown(message);
  return [text, button](QWidget* widget) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), text);
    ASSERT_NE(box->button(button), nullptr);
    box->button(button)->click();
  };
}

// A step that checks a message box's text and answers it with OK.
inline ModalScript::Step ExpectMessage(std::string_view message) { return Answer(message, QMessageBox::Ok); }

// A step that answers a message box with OK, then goes on with `next` on
// the dialog behind it, which stayed open (and which the script has seen
// already).
inline ModalScript::Step AfterMessage(std::string_view message, ModalScript::Step next) {
  return [answer = ExpectMessage(message), next = std::move(next)](QWidget* box) {
    answer(box);
    QTimer::singleShot(0, [next] { next(QApplication::activeModalWidget()); });
  };
}

}  // namespace pulsor::modal
