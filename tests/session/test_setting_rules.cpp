// The settings page's rules without the page: what a typed value becomes, and what is refused.
#include <QtTest>

#include "session/setting_rules.h"
#include "support/settings_map_to_string.h"

using tavorin::SettingsMap;

Q_DECLARE_METATYPE(std::optional<SettingsMap>)

class TestSettingRules : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a typed text with the number it should give; an empty optional means the text
    // is refused.
    void typed_numbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<double>>("number");
        QTest::newRow("whole") << "200" << std::optional<double>(200);
        QTest::newRow("blanks") << " 2 " << std::optional<double>(2);
        QTest::newRow("point") << "12.5" << std::optional<double>(12.5);
        // A decimal comma counts the same as a point, so "12,5" and "12.5" both give 12.5.
        QTest::newRow("comma") << "12,5" << std::optional<double>(12.5);
        QTest::newRow("negative") << "-4" << std::optional<double>(-4);
        QTest::newRow("word") << "iki" << std::optional<double>();
        // The whole text has to be a number: "200Hz" is refused instead of being cut down to its
        // leading 200.
        QTest::newRow("unit") << "200Hz" << std::optional<double>();
        QTest::newRow("empty") << "" << std::optional<double>();
        QTest::newRow("infinite") << "inf" << std::optional<double>();
        QTest::newRow("not a number") << "nan" << std::optional<double>();
    }
    void typed_numbers()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<double>, number);
        // Comparing optionals checks presence as well as value, so a refused text cannot pass by
        // giving 0.
        QCOMPARE(tavorin::typed_number(typed), number);
    }

    // Whole rates are written as config.json's whole numbers (200, not 200.0).
    void the_rate_rule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("json"); // empty: refused
        QTest::newRow("200") << "200"
                             << "200";
        QTest::newRow("2.0") << "2.0"
                             << "2";
        QTest::newRow("12,5") << "12,5"
                              << "12.5";
        // Zero and minus one are proper numbers, and typed_number() lets -4 through; it is the
        // rate rule that adds "greater than zero".
        QTest::newRow("0") << "0"
                           << "";
        QTest::newRow("-1") << "-1"
                            << "";
        // There is no smallest rate: a number as tiny as 1e-300 is still above zero, so it is kept
        // and not rounded away to 0.
        QTest::newRow("tiny") << "1e-300"
                              << "1e-300";
        QTest::newRow("word") << "x"
                              << "";
    }
    void the_rate_rule()
    {
        QFETCH(QString, typed);
        QFETCH(QString, json);
        const tavorin::SettingRule *rule = tavorin::find_setting_rule("flight_frequency");
        // find_setting_rule() gives a null pointer for a key without a rule, so this check has to
        // come before the first use of the pointer.
        QVERIFY(rule);
        // An edit carries either a value or a refusal text; the two branches below check that one
        // is filled and, on success, that the other is empty.
        const tavorin::SettingEdit edit = rule->parse(typed);
        if (json.isEmpty()) {
            QVERIFY(!edit.value);
            QVERIFY(edit.refusal.startsWith(QStringLiteral("Örnekleme hızı ")));
        } else {
            QVERIFY(edit.value);
            // Compares the written text, because 200 and 200.0 are the same number but would look
            // different in config.json.
            QCOMPARE(QString::fromStdString(edit.value->dump()), json);
            QVERIFY(edit.refusal.isEmpty());
        }
    }

    void file_rules_take_existing_files_or_nothing()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("avrdude.conf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file stays empty: the rule asks only that it exists, not what is in it.
        file.close();
        for (const char *key : {"avrdude_path", "avrdude_conf"}) {
            const tavorin::SettingRule *rule = tavorin::find_setting_rule(key);
            QVERIFY(rule);
            QCOMPARE(rule->input, tavorin::SettingRule::Input::File);
            // Blanks are accepted and stored as an empty string, which is different from a
            // refusal, where value holds nothing.
            QCOMPARE(rule->parse("  ").value, std::optional<SettingsMap>(SettingsMap("")));
            // Qt builds the path with forward slashes, while the stored value uses the system's
            // own separators, so on Windows the two texts differ.
            QCOMPARE(rule->parse(file.fileName()).value,
                     std::optional<SettingsMap>(
                         SettingsMap(QDir::toNativeSeparators(file.fileName()).toStdString())));
            QVERIFY(!rule->parse(dir.filePath("yok")).value);
            // The folder does exist, so existence alone is not enough: the path has to lead to a
            // file.
            QVERIFY(!rule->parse(dir.path()).value);
        }
    }

    // A hand-edited value of another type is shown as it stands, not as the default.
    void the_shown_text_of_a_hand_edited_value()
    {
        const tavorin::SettingRule *rule = tavorin::find_setting_rule("flight_frequency");
        // A default-made map is null, not an object; shown() still has to find the default in it.
        // The assignment below then turns it into an object.
        SettingsMap settings;
        QCOMPARE(rule->shown(settings), QStringLiteral("200"));
        settings["flight_frequency"] = 2.5;
        QCOMPARE(rule->shown(settings), QStringLiteral("2.5"));
        settings["flight_frequency"] = "iki";
        // Text is shown with its JSON quotes, so a stored word can be told from a stored number.
        QCOMPARE(rule->shown(settings), QStringLiteral("\"iki\""));
        QCOMPARE(tavorin::find_setting_rule("read_timeout_s")->shown(SettingsMap::object()),
                 QStringLiteral("30"));
        // com_port is a key of config.json but has no rule here, so the lookup gives null.
        QVERIFY(!tavorin::find_setting_rule("com_port"));
    }

    void an_unchanged_value_is_not_stored()
    {
        SettingsMap settings = SettingsMap::object();
        // The result tells whether the map changed: true for a key that was missing, false when
        // the same 45 is stored again.
        QVERIFY(tavorin::store_setting(settings, "read_timeout_s", SettingsMap(45)));
        QVERIFY(!tavorin::store_setting(settings, "read_timeout_s", SettingsMap(45)));
        QCOMPARE(settings["read_timeout_s"], SettingsMap(45));
    }
};

QTEST_GUILESS_MAIN(TestSettingRules)
#include "test_setting_rules.moc"
