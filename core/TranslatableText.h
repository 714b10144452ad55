#pragma once
// Fixed texts that a window shows in the user's language are marked where they are written:
// QT_TRANSLATE_NOOP("Context", "text") is the text itself, Qt's lupdate collects it into the
// translation under that context, and the window looks the text up there when it shows it.
// Code without Qt gets the definition that Qt gives the macro.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
