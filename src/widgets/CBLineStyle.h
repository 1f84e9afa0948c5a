#pragma once
// A list of line styles, each entry drawn as a line: solid, dash, dot, dash-dot, dash-dot-dot.
// The line tool's list starts with the line's body, an outlined bar.

#include <QColor>

class QComboBox;

// Replaces the entries, drawn in ink on paper as wide as the list allows.
void FillLineStyleList(QComboBox& list, bool withBody, const QColor& ink, const QColor& paper);
