// The baseline of the tree benchmarks: the toolkit's table view over a model,
// rows of one fixed height, shown in a window of the given size and painted a
// page at a time from the first row to the last.
#pragma once

#include "BenchSupport/BenchSupport.h"
#include "Platform/UI/TestDriver/FormDriver.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

// Shows the view over the model and answers the seconds its paint to the last row took.
inline double PaintTableViewToTheEnd(QTableView& view, QAbstractItemModel& model, int width, int height,
                                     int rowHeight) {
  view.resize(width, height);
  view.setModel(&model);
  view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view.verticalHeader()->setDefaultSectionSize(rowHeight);
  view.verticalHeader()->hide();
  view.horizontalHeader()->setDefaultSectionSize(100);
  view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  view.show();
  TFormDriver::ProcessMessages();

  QElapsedTimer clock;
  clock.start();
  QScrollBar* bar = view.verticalScrollBar();
  const int page = view.viewport()->height();
  for (int y = 0; y <= bar->maximum() + page; y += page) {
    bar->setValue(y);
    view.viewport()->repaint();
  }
  return Seconds(clock);
}
