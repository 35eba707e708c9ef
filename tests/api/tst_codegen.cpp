// The generator refuses faulty API descriptions with a message that names the document and the line.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char *kHeader = "openapi: 3.0.3\ninfo: {title: t, version: '1'}\n";

// What one run of the generator leaves for a test to judge. Standard output is not kept.
struct Run {
    // The tests expect 1 for a refused description and 0 for an accepted one.
    int exitCode;
    // Decoded as UTF-8. It is matched against the expected error and is also shown as the failure
    // text of a check.
    QString stderrText;
};

// Runs the generator once and waits for it. The documents are passed on in the order of the list,
// which decides which of two clashing documents gets the blame.
Run generate(const QTemporaryDir &dir, const QStringList &documents)
{
    QProcess p;
    // The output goes below the temporary directory, so it disappears with the test and two tests
    // never share a tree.
    QStringList args{QStringLiteral("--out"), dir.filePath(QStringLiteral("out"))};
    args += documents;
    // The path of the generator comes from the environment, so PORLU_CODEGEN has to be set before
    // the test starts.
    p.start(qEnvironmentVariable("PORLU_CODEGEN"), args);
    // Blocks for up to 30 seconds, since the exit code and the full error text exist only once the
    // process has ended.
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

// Stores one document and returns its path for the command line. The bare name matters too: the
// generator's messages start with it, as in "doc.yaml:8:", although it was given the full path.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &text)
{
    const QString path = dir.filePath(name);
    // The file object is local, so its destructor flushes and closes the file on return, before
    // the generator opens it.
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

} // namespace

// Qt Test runs the private slots as tests, and uses the slot ending in _data to feed the one of
// the same name without that ending.
class TestCodegen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rejectsFaultyDocuments_data();
    void rejectsFaultyDocuments();
    void duplicateSchemaAcrossDocuments();
    void generatesTheShippedDescription();
    void aMemberNotGeneratedHasNoField();
};

// A row gives a body without the header, the text the error output must start with, and a piece of
// the message. Bodies are kept free of a second fault that would be reported earlier, as the
// location is checked at the very start of the output.
void TestCodegen::rejectsFaultyDocuments_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown type") << QByteArray(
        "components:\n  schemas:\n    A:\n      type: object\n      properties:\n"
        "        x: {type: strng}\n")
                                  << "doc.yaml:8:"
                                  << "unknown type 'strng'";
    QTest::newRow("dangling reference") << QByteArray(
        "components:\n  schemas:\n    A:\n      type: object\n      properties:\n"
        "        x: {$ref: '#/components/schemas/Missing'}\n")
                                        << "doc.yaml:8:"
                                        << "dangling reference '#/components/schemas/Missing'";
    QTest::newRow("members collide") << QByteArray(
        "components:\n  schemas:\n    A:\n      type: object\n      properties:\n"
        "        a-b: {type: string}\n        a_b: {type: string}\n")
                                     << "doc.yaml:9:"
                                     << "member 'a_b' of A collides";
    // The fault belongs to the operation rather than to a parameter, so the line is that of
    // "get:": paths on 3, the path on 4, get on 5.
    QTest::newRow("placeholder without parameter")
        << QByteArray("paths:\n  /items/{id}:\n    get:\n      operationId: getItem\n"
                      "      responses:\n        '200': {description: ok}\n")
        << "doc.yaml:5:"
        << "path placeholder {id} has no path parameter";
    // The generator appends this value to a vocabulary itself, so a description listing it would
    // have it twice.
    QTest::newRow("catch-all listed") << QByteArray(
        "components:\n  schemas:\n    A:\n      type: object\n      properties:\n"
        "        s: {type: string, enum: [A, unknown_default_open_api]}\n")
                                      << "doc.yaml:8:"
                                      << "'unknown_default_open_api' is added by the generator";
    // A-B cannot be a C++ name and turns into A_B, which the list already holds as a value of its
    // own.
    QTest::newRow("enum constants collide")
        << QByteArray("components:\n  schemas:\n    A:\n      type: object\n      properties:\n"
                      "        s: {type: string, enum: [A-B, A_B]}\n")
        << "doc.yaml:8:"
        << "collides with another as the constant 'A_B'";
    // An object with a shape of its own has to be a named schema that the member refers to.
    QTest::newRow("inline object") << QByteArray(
        "components:\n  schemas:\n    A:\n      type: object\n      properties:\n"
        "        o: {type: object}\n")
                                   << "doc.yaml:8:"
                                   << "inline objects are not records";
    // The line is that of the required list, 7, and not that of the property below it.
    QTest::newRow("required names nothing")
        << QByteArray("components:\n  schemas:\n    A:\n      type: object\n      required: [zz]\n      properties:\n"
                      "        a: {type: string}\n")
        << "doc.yaml:7:"
        << "required names no property: 'zz'";
    // The nullable reference from A to B does not break the cycle, even though only the way back
    // from B to A is required. The location stops after the document name, so the row leaves the
    // line open.
    QTest::newRow("record cycle") << QByteArray(
        "components:\n  schemas:\n    A:\n      type: object\n      properties:\n"
        "        b: {anyOf: [{$ref: '#/components/schemas/B'}, {type: object, nullable: true, enum: [null]}]}\n"
        "    B:\n      type: object\n      required: [a]\n      properties:\n"
        "        a: {$ref: '#/components/schemas/A'}\n")
                                  << "doc.yaml:"
                                  << "cycle: A -> B -> A";
    QTest::newRow("duplicate operation") << QByteArray(
        "paths:\n  /a:\n    get:\n      operationId: fetch\n      responses:\n        '200': {description: ok}\n"
        "  /b:\n    get:\n      operationId: fetch\n      responses:\n        '200': {description: ok}\n")
                                         << "doc.yaml:10:"
                                         << "operationId 'fetch' collides in DefaultApi";
    // A key the generator does not know stops the run instead of being passed over, so a
    // description cannot ask for something that is silently left out.
    QTest::newRow("unknown schema key") << QByteArray(
        "components:\n  schemas:\n    A:\n      type: object\n      properties:\n"
        "        a: {type: string, discriminator: {propertyName: a}}\n")
                                        << "doc.yaml:8:"
                                        << "unknown key 'discriminator'";
    QTest::newRow("nullable without type")
        << QByteArray("components:\n  schemas:\n    A:\n      type: object\n      properties:\n"
                      "        a: {nullable: true}\n")
        << "doc.yaml:8:"
        << "nullable needs a 'type' beside it";
    // The accepted use of anyOf is a reference beside a null-only object, as member b of the
    // "record cycle" row writes it.
    QTest::newRow("anyOf of two types") << QByteArray(
        "components:\n  schemas:\n    A:\n      type: object\n      properties:\n"
        "        a: {anyOf: [{type: string}, {type: integer}]}\n")
                                        << "doc.yaml:8:"
                                        << "anyOf is only for a nullable reference";
    // With an enum, nullable alone is not enough: null has to stand in the value list as well.
    QTest::newRow("nullable vocabulary without null")
        << QByteArray("components:\n  schemas:\n    A:\n      type: object\n      properties:\n"
                      "        s: {type: string, nullable: true, enum: [A, B]}\n")
        << "doc.yaml:8:"
        << "a nullable vocabulary lists null among its values";
    // The list itself may be null, its items may not.
    QTest::newRow("nullable list item") << QByteArray(
        "components:\n  schemas:\n    A:\n      type: object\n      properties:\n"
        "        l: {type: array, nullable: true, items: {type: string, nullable: true}}\n")
                                        << "doc.yaml:8:"
                                        << "list items and map values are never null";
    QTest::newRow("record query without form")
        << QByteArray("paths:\n  /a:\n    get:\n      operationId: fetch\n      parameters:\n"
                      "        - {name: p, in: query, schema: {$ref: '#/components/schemas/A'}}\n"
                      "      responses:\n        '200': {description: ok}\n"
                      "components:\n  schemas:\n    A:\n      type: object\n      properties:\n"
                      "        a: {type: string, nullable: true}\n")
        << "doc.yaml:8:"
        << "either x-query-text-form";
    // A property missing from the required list has to be nullable, because an absent value and a
    // null one end up the same in the record.
    QTest::newRow("optional member without null")
        << QByteArray("components:\n  schemas:\n    A:\n      type: object\n      properties:\n"
                      "        a: {type: string}\n")
        << "doc.yaml:8:"
        << "optional member 'a' of A may be null";
    // The same rule for a reference, which is blamed at the line of the referring member, 8, and
    // not at schema B.
    QTest::newRow("optional reference without null")
        << QByteArray("components:\n  schemas:\n    A:\n      type: object\n      properties:\n"
                      "        b: {$ref: '#/components/schemas/B'}\n"
                      "    B:\n      type: object\n      properties:\n        c: {type: boolean, nullable: true}\n")
        << "doc.yaml:8:"
        << "optional member 'b' of A may be null";
    // The "required:" line pushes the member down by one, from 8 to 9. B may be described without
    // being generated, but then no generated record can have a field of that type.
    QTest::newRow("record holding one not generated")
        << QByteArray("components:\n  schemas:\n    A:\n      type: object\n      required: [b]\n      properties:\n"
                      "        b: {$ref: '#/components/schemas/B'}\n"
                      "    B:\n      type: object\n      x-not-generated: true\n      properties:\n"
                      "        c: {type: boolean, nullable: true}\n")
        << "doc.yaml:9:"
        << "'B' is not generated (x-not-generated), so no record holds it";
    // A required member that is left out of the record could never be written, so the two marks
    // exclude each other.
    QTest::newRow("required member not generated")
        << QByteArray("components:\n  schemas:\n    A:\n      type: object\n      required: [b]\n      properties:\n"
                      "        b: {type: boolean, x-not-generated: true}\n")
        << "doc.yaml:9:"
        << "required member 'b' of A is not generated (x-not-generated)";
    // The counterpart of the optional rows: required and nullable together are refused, so a
    // member is either always there or may be null.
    QTest::newRow("required member that may be null")
        << QByteArray("components:\n  schemas:\n    A:\n      type: object\n      required: [a]\n      properties:\n"
                      "        a: {type: integer, nullable: true}\n")
        << "doc.yaml:9:"
        << "required member 'a' of A is never null";
    // The parameter is in the path as it should be, but an integer cannot spell "." or "..", so
    // the check has no meaning for it.
    QTest::newRow("dot-segment check on an integer")
        << QByteArray("paths:\n  /a/{p}:\n    get:\n      operationId: fetch\n      parameters:\n"
                      "        - {name: p, in: path, x-refuse-dot-segments: true, schema: {type: integer}}\n"
                      "      responses:\n        '200': {description: ok}\n")
        << "doc.yaml:8:"
        << "x-refuse-dot-segments is for text path parameters";
    // Here the type is right and the place is wrong, as dot segments matter in a path and not in a
    // query.
    QTest::newRow("dot-segment check on a query")
        << QByteArray("paths:\n  /a:\n    get:\n      operationId: fetch\n      parameters:\n"
                      "        - {name: p, in: query, x-refuse-dot-segments: true, schema: {type: string}}\n"
                      "      responses:\n        '200': {description: ok}\n")
        << "doc.yaml:8:"
        << "x-refuse-dot-segments is for text path parameters";
    QTest::newRow("response without description")
        << QByteArray("paths:\n  /a:\n    get:\n      operationId: fetch\n      responses:\n"
                      "        '200': {content: {'*/*': {schema: {type: string}}}}\n")
        << "doc.yaml:8:"
        << "response '200' without description";
    QTest::newRow("error response without description")
        << QByteArray("paths:\n  /a:\n    get:\n      operationId: fetch\n      responses:\n"
                      "        '200': {description: OK}\n        '404': {}\n")
        << "doc.yaml:9:"
        << "response '404' without description";
    QTest::newRow("parameter without schema")
        << QByteArray("paths:\n  /a:\n    get:\n      operationId: fetch\n      parameters:\n"
                      "        - {name: size, in: query}\n"
                      "      responses:\n        '200': {description: OK}\n")
        << "doc.yaml:8:"
        << "fetch.size: parameter without schema";
    // The same gap as in the row before, but the x-constant mark leads to a message of its own.
    QTest::newRow("x-constant parameter without schema")
        << QByteArray("paths:\n  /a:\n    get:\n      operationId: fetch\n      parameters:\n"
                      "        - {name: size, in: query, x-constant: 20}\n"
                      "      responses:\n        '200': {description: OK}\n")
        << "doc.yaml:8:"
        << "x-constant parameter 'size' without schema";
    // The schema must repeat the constant as its single allowed value; here it allows 10 while 20
    // is sent.
    QTest::newRow("x-constant with another value")
        << QByteArray("paths:\n  /a:\n    get:\n      operationId: fetch\n      parameters:\n"
                      "        - {name: size, in: query, x-constant: 20, schema: {type: integer, enum: [10]}}\n"
                      "      responses:\n        '200': {description: OK}\n")
        << "doc.yaml:8:"
        << "x-constant parameter 'size' needs enum: [20]";
    // The list contains the constant 20, yet 40 beside it would let readers believe that there is
    // a choice.
    QTest::newRow("x-constant with two values")
        << QByteArray("paths:\n  /a:\n    get:\n      operationId: fetch\n      parameters:\n"
                      "        - {name: size, in: query, x-constant: 20, schema: {type: integer, enum: [20, 40]}}\n"
                      "      responses:\n        '200': {description: OK}\n")
        << "doc.yaml:8:"
        << "x-constant parameter 'size' needs enum: [20]";
    QTest::newRow("x-constant without enum")
        << QByteArray("paths:\n  /a:\n    get:\n      operationId: fetch\n      parameters:\n"
                      "        - {name: size, in: query, x-constant: 20, schema: {type: integer}}\n"
                      "      responses:\n        '200': {description: OK}\n")
        << "doc.yaml:8:"
        << "x-constant parameter 'size' needs enum: [20]";
}

// Runs once per row. The output must start with the location, so nothing may be printed before the
// error, while the message may stand anywhere in the text.
void TestCodegen::rejectsFaultyDocuments()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, location);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The header goes in front of the body, and the line numbers of the rows count from it.
    const QString doc = write(dir, QStringLiteral("doc.yaml"), QByteArray(kHeader) + body);
    const Run run = generate(dir, {doc});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.stderrText.startsWith(location), qPrintable(run.stderrText));
    QVERIFY2(run.stderrText.contains(message), qPrintable(run.stderrText));
}

void TestCodegen::duplicateSchemaAcrossDocuments()
{
    QTemporaryDir dir;
    const QByteArray schema = "components:\n  schemas:\n    Shared:\n      type: object\n      properties:\n"
                              "        a: {type: string}\n";
    const QString a = write(dir, QStringLiteral("a.yaml"), QByteArray(kHeader) + schema);
    const QString b = write(dir, QStringLiteral("b.yaml"), QByteArray(kHeader) + schema);
    // The order matters: with b before a the message would have the two names the other way round.
    const Run run = generate(dir, {a, b});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(
        run.stderrText.startsWith(QStringLiteral("b.yaml:5: error: schema 'Shared' is already declared in a.yaml")),
        qPrintable(run.stderrText));
}

// Runs the generator over the real descriptions, found through PORLU_OPENAPI_DIR, and then again
// to see that unchanged output is left untouched.
void TestCodegen::generatesTheShippedDescription()
{
    QTemporaryDir dir;
    const QDir openapi(qEnvironmentVariable("PORLU_OPENAPI_DIR"));
    QStringList documents;
    // Sorted by name, so the documents reach the generator in the same order on machines whose
    // file systems list them differently.
    for (const QString &name : openapi.entryList({QStringLiteral("*.yaml")}, QDir::Files, QDir::Name))
        documents.append(openapi.filePath(name));
    // A wrong or empty directory has to fail here; otherwise the generator would run with nothing
    // to read.
    QVERIFY(!documents.isEmpty());
    const Run run = generate(dir, documents);
    QVERIFY2(run.exitCode == 0, qPrintable(run.stderrText));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("out/include/porlu/api/model/pageable_object.h"))));
    // A second run rewrites nothing, so an unchanged description rebuilds nothing.
    // The file is dated a day back first, so a rewrite shows whatever the clock's resolution.
    const QString registry = dir.filePath(QStringLiteral("out/src/record_registry.cpp"));
    const QDateTime dayAgo = QFileInfo(registry).lastModified().addDays(-1);
    {
        // Opening for reading and writing leaves the content as it is, where writing alone would
        // empty the file and give the second run a reason to rewrite it. The inner block closes
        // the file before that run.
        QFile f(registry);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // A file time can only be set on an open file, hence the open just before.
        QVERIFY(f.setFileTime(dayAgo, QFileDevice::FileModificationTime));
    }
    // Makes sure that the file system kept the stamp as set. Without this the last comparison
    // could fail for a reason that has nothing to do with the generator.
    QCOMPARE(QFileInfo(registry).lastModified(), dayAgo);
    QCOMPARE(generate(dir, documents).exitCode, 0);
    QCOMPARE(QFileInfo(registry).lastModified(), dayAgo);
}

// The member is described (for the readers of the API and the traffic check) but the record has no field of it;
// an inline object there is no fault, as the generator never reads it.
void TestCodegen::aMemberNotGeneratedHasNoField()
{
    QTemporaryDir dir;
    // Both members sit in the same schema, so one generated header shows the kept one and the
    // omitted one side by side.
    const QString doc = write(dir, QStringLiteral("doc.yaml"),
                              QByteArray(kHeader)
                                  + "components:\n  schemas:\n    Figures:\n      type: object\n      properties:\n"
                                    "        shownCount: {type: integer, format: int64, nullable: true}\n"
                                    "        besideList:\n          type: array\n          nullable: true\n"
                                    "          x-not-generated: true\n          items:\n            type: object\n"
                                    "            properties:\n              name: {type: string, nullable: true}\n");
    const Run run = generate(dir, {doc});
    QVERIFY2(run.exitCode == 0, qPrintable(run.stderrText));
    // The schema name Figures gives the header name figures.h.
    QFile header(dir.filePath(QStringLiteral("out/include/porlu/api/model/figures.h")));
    QVERIFY(header.open(QIODevice::ReadOnly));
    const QByteArray text = header.readAll();
    // Shows that the header has members at all, so the missing besideList below cannot be the
    // effect of an empty record.
    QVERIFY(text.contains("shownCount"));
    QVERIFY(!text.contains("besideList"));
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc file is included
// below because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestCodegen)
#include "tst_codegen.moc"
