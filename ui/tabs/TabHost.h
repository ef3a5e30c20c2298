#pragma once

class QString;
class QWidget;
class TActionList;

// What the tabs of the main window ask of the window around them.
class ITabHost {
 public:
  // The status label: its text is the message of the field validated last; a field in use shows it.
  virtual void SetStatusText(const QString& Text) = 0;
  virtual void ShowStatus() = 0;
  // Empties the status label and hides it.
  virtual void HideStatus() = 0;
  // The window's actions, whose update handlers the tabs add.
  virtual TActionList& Actions() = 0;
  // Moves the focus to Control once the calling handler has returned.
  virtual void ThreadSetFocus(QWidget* Control) = 0;
  // True while the close button has the pointer or the focus.
  virtual bool Closing() const = 0;

 protected:
  ~ITabHost() = default;
};
