#include <QFile>
#include <QtTest>

// The build embeds a file (the site settings, the site's pages) byte for byte: text that CMake would
// read as its own comes out as it was written.
class TestEmbeddedBytes : public QObject {
    Q_OBJECT
  private slots:
    void embeddedBytesAreTheFile();
};

void TestEmbeddedBytes::embeddedBytesAreTheFile() {
    constexpr char embedded[] = {
#include "EmbeddedSample.inc"
    };
    QFile file(QStringLiteral(STATDESK_EMBEDDED_SAMPLE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY(written.contains("@NAME@"));
    QCOMPARE(QByteArray(embedded, sizeof embedded), written);
}

QTEST_GUILESS_MAIN(TestEmbeddedBytes)
#include "tst_embedded_bytes.moc"
