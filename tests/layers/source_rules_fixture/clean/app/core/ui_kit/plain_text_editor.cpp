class Guarded : public QPlainTextEdit
{
};
