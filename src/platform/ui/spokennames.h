#pragma once
// What assistive technology reads for two kinds of control whose Qt reading loses the caption:
// - a value display (a label beside a caption: 合計, 小計, points) is read as caption and value,
//   "合計 ¥1,404", always the value it shows now;
// - a combo box is read by its caption, with its choice as its value (on Linux Qt reads a combo
//   box by its current text, so 受付ｽﾀｯﾌ would become the chosen staff member's name).
class QLabel;
class QString;
class QWidget;

// Makes `label` a value display read as `caption` followed by its text.
void SpeakAsValueDisplay(QLabel *label, const QString &caption);
// The caption a value display was given; empty for any other label.
QString ValueDisplayCaption(const QWidget *label);
// Puts the readings above in place; widgetnaming calls it before the first control is named.
void InstallSpokenNames();
