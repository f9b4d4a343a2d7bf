/*
 * Defines the Qt style sheet that gives the console its dark look. Plain type rules set the common
 * look of labels, buttons, tabs and the log, and rules with a # pick out widgets by object name.
 * Those names are set in the card and banner builders, for example "card", "cardTitle" and
 * "primaryAction", so a name changed on one side only makes the rule stop matching, without any
 * error.
 */
#include "shell/app_constants.h"

namespace tavorin {

// QWidget's dark background reaches labels as well, so the rule after it makes them transparent
// and lets the lighter cards show through. A rule with a # outranks one with only a type and a
// state: the primary button therefore keeps its blue when pressed and does not take the grey of
// QPushButton:pressed. Styles set directly on a widget, such as the driver line's, win over these.
// The text is a raw string, so quotes need no escaping, and it ends at the first closing bracket
// followed by a double quote.
const QString MODERN_STYLESHEET = QStringLiteral(R"(
QWidget {
    background-color: #111827;
    color: #e2e8f0;
    font-family: 'Segoe UI', 'Roboto', sans-serif;
    font-size: 15px;
}
QLabel, QWidget#connectionIndicator {
    background-color: transparent;
}
QFrame#card {
    background-color: #1f2937;
    border: 1px solid #374151;
    border-radius: 16px;
}
QFrame#bannerCard {
    background-color: #1f2937;
    border-radius: 16px;
    border-left: 6px solid #3b82f6;
}
QLabel#cardTitle {
    font-size: 18px;
    font-weight: 700;
    color: #f3f4f6;
    padding-bottom: 12px;
    margin-bottom: 15px;
    border-bottom: 2px solid #374151;
}
QLabel#bannerTitle {
    font-size: 32px;
    font-weight: 800;
    color: #ffffff;
    letter-spacing: 0.5px;
}
QLabel#bannerSubtitle {
    color: #9ca3af;
    font-size: 16px;
    font-weight: 500;
}
QLabel#controlLabel {
    font-size: 14px;
    font-weight: 600;
    color: #9ca3af;
    margin-bottom: 4px;
}
QPushButton {
    background-color: #374151;
    border: 1px solid #4b5563;
    border-radius: 12px;
    padding: 16px 24px;
    color: #ffffff;
    font-weight: 600;
    font-size: 15px;
}
QPushButton:hover {
    background-color: #4b5563;
    border-color: #6b7280;
}
QPushButton:pressed {
    background-color: #1f2937;
}
QPushButton#primaryAction {
    background-color: #2563eb;
    border: 1px solid #3b82f6;
    font-weight: 800;
    font-size: 16px;
    letter-spacing: 0.5px;
}
QPushButton#primaryAction:hover {
    background-color: #3b82f6;
}
QComboBox {
    background-color: #111827;
    border: 1px solid #4b5563;
    border-radius: 12px;
    padding: 12px 16px;
    color: #f3f4f6;
    font-size: 15px;
    min-height: 28px;
}
QComboBox::drop-down {
    border: none;
    width: 34px;
}
QComboBox:on {
    border: 1px solid #3b82f6;
}
QTabWidget::pane {
    border: 1px solid #374151;
    background-color: #1f2937;
    border-bottom-left-radius: 16px;
    border-bottom-right-radius: 16px;
    border-top-right-radius: 16px;
}
QTabBar::tab {
    background-color: #111827;
    color: #9ca3af;
    padding: 14px 28px;
    border-top-left-radius: 12px;
    border-top-right-radius: 12px;
    margin-right: 6px;
    font-weight: 600;
    font-size: 15px;
}
QTabBar::tab:selected {
    background-color: #1f2937;
    color: #3b82f6;
    border-bottom: 2px solid #1f2937;
}
QTextEdit {
    background-color: #111827;
    border: 1px solid #374151;
    border-radius: 12px;
    color: #10b981;
    font-family: 'Consolas', monospace;
    font-size: 13px;
    padding: 12px;
}
QProgressBar {
    background-color: #111827;
    border: none;
    border-radius: 8px;
    height: 8px;
    text-align: center;
}
QProgressBar::chunk {
    background-color: #3b82f6;
    border-radius: 8px;
}
)");

} // namespace tavorin
