// Reads an exception's what() bytes as UTF-8 and returns them as a QString.
QString ErrorReport::text(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}
