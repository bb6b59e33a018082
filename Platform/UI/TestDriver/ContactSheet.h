#pragma once

// The contact sheet of a control family: one picture with every kind (a
// row each) in every state (a column each), captioned, for a person to
// look at; saved in the test output folder as <folder>-<control>-states.png.
// Forms are saved beside them as <folder>-<form>.png.

#include "Platform/UI/Form.h"

#include <QImage>
#include <QList>
#include <QStringList>

#include <functional>

class TContactSheet {
 public:
  // folder: the source folder of the family ("vxControls"); control: its class or family ("KelSpeedButton").
  TContactSheet(const QString& folder, const QString& control, const QStringList& states);

  // One kind: its caption and one picture per state, in the order of the states.
  void AddRow(const QString& kind, const QList<QImage>& cells);
  // One kind drawn by a control: for each state, prepare puts the control in
  // it (and takes it out again when called with leave), and the control is grabbed.
  void AddRow(const QString& kind, TControl* control, const std::function<void(int state, bool leave)>& prepare);

  QImage Image() const;
  QString FileName() const;
  // Saves the sheet; returns the file's path. Fails (EInOutError) when it cannot be written.
  QString Save() const;

  // Saves what the form shows as <folder>-<form's name>.png; returns the file's path.
  static QString SaveForm(const QString& folder, TCustomForm* form);

 private:
  struct TRow {
    QString Kind;
    QList<QImage> Cells;
  };
  QString FFolder;
  QString FControl;
  QStringList FStates;
  QList<TRow> FRows;
};
