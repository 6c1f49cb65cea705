// The program's one window: its stored layout and its event procedures.
#pragma once

#include "Form.h"
#include "Module.h"

// A const object at namespace scope has internal linkage by default; these extern declarations let
// other files link to the two objects.
extern const toolkit::FormLayout Form1Layout;
extern const toolkit::FormModule Form1;

long Form_Load(toolkit::Form& me);
long Image8_Click(toolkit::Form& me);
long Command1_Click(toolkit::Form& me);
long Image1_Click(toolkit::Form& me);
// Image2 stands for two layout entries, arrayIndex 0 and 1, so its procedure takes an index.
long Image2_Click(toolkit::Form& me, int Index);
long Image3_Click(toolkit::Form& me);
long Image4_Click(toolkit::Form& me);
long Image6_Click(toolkit::Form& me);
long Image7_Click(toolkit::Form& me);
long Picture3_Click(toolkit::Form& me);
long Picture4_Click(toolkit::Form& me);
long Picture5_Click(toolkit::Form& me);
long Picture6_Click(toolkit::Form& me);
long Picture7_Click(toolkit::Form& me);
long Picture8_Click(toolkit::Form& me);
