// KPExtras on text views: switching one on and off.
#pragma once

class QPlainTextEdit;
class QTextEdit;

namespace KPExtras {

// On, the view is editable and selectable and its text has the style's text
// colour; off, it takes no text interaction and its text has the disabled
// text colour.
void enableTextView(QTextEdit& receiver, bool enabled);
void enableTextView(QPlainTextEdit& receiver, bool enabled);

} // namespace KPExtras
