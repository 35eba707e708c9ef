// Derives a class from QPlainTextEdit and adds nothing to it.
class Guarded : public QPlainTextEdit
{};
