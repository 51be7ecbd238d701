#pragma once
// How tools and scenarios find the controls of a window. Every control bound to a dataset column
// carries the dynamic property "column" (the column's name); the label that captions a control
// carries the property "caption" (its caption) and names the control as its buddy. A compound
// control (a lookup box) carries the property itself; its line edit is its focus proxy and its
// pick button carries "pickButton". Grids carry "grid", pick dialogs "pickDialog". A list that has
// a caption of its own inside a window (the lines of a settlement, the members of a group) carries
// "listCaption", set with bindListCaption, so that tools find it by what its caption shows.

#include <QString>

class QLabel;
class QWidget;

namespace components {

inline constexpr char kColumnProperty[] = "column";
inline constexpr char kCaptionProperty[] = "caption";
inline constexpr char kListCaptionProperty[] = "listCaption";

// Marks CONTROL as bound to COLUMN.
void bindColumn(QWidget *control, const QString &column);
// Marks LABEL as the caption of CONTROL and shows CAPTION in it.
void bindCaption(QLabel *label, const QString &caption, QWidget *control);
// Marks LABEL as the caption of the embedded list GRID and shows CAPTION in it. Put the buttons that
// act on the list in the panel that holds the label and the grid: they are the list's buttons.
void bindListCaption(QLabel *label, const QString &caption, QWidget *grid);
// The column CONTROL is bound to; empty when none.
QString boundColumn(const QWidget *control);

// The visible control under ROOT bound to COLUMN (ignoring case), or else the buddy of the visible
// label whose caption is exactly that text; nullptr when there is none.
QWidget *findBoundControl(QWidget *root, const QString &columnOrCaption);

} // namespace components
