/*
 * Holds the console's help as one fixed plain-text string, its line breaks and bullets typed in;
 * button names and shortcuts are written out here, so renaming one elsewhere does not change this
 * text.
 */
#include "shell/help_text.h"

namespace tavorin {

// Depends on no window or setting, so each call gives the same text.
QString console_help_text()
{
    // The adjacent literals join into one at compile time, so no comma may stand between them. A
    // piece without "\n" runs on into the next: "yeşile " keeps its trailing space to read "yeşile
    // döner."
    return QStringLiteral(
        "Hızlı başlangıç\n"
        "1. jtag2updi programlayıcısını bilgisayara, altimetreyi UPDI ucuna bağlayın.\n"
        "2. \"Cihaz Portu (COM)\" kutusundan programlayıcının portunu seçin; nokta yeşile "
        "döner.\n"
        "3. \"VERİLERİ OKU\" (Ctrl+R) EEPROM'u okur, dökümü veri klasörüne kaydeder ve uçuşu "
        "açar.\n"
        "4. \"DOSYADAN YÜKLE\" (Ctrl+O) daha önce kaydedilmiş bir .bin dökümünü açar.\n"
        "5. \"Verileri Dışa Aktar\" (Ctrl+S) Türkçe metin raporunu yazar; grafiğe sağ tıklayıp "
        "PNG olarak kaydedin.\n"
        "6. \"Raporu PDF olarak kaydet…\" ve \"Yazdır…\" (Ctrl+P) uçuş raporunu verir; "
        "\"Excel çalışma kitabı olarak dışa aktar…\" örnekleri sayı olarak yazar.\n"
        "\n"
        "Sayfalar: Ctrl+1 … Ctrl+5 sırayla sayfaları açar.\n"
        "\n"
        "Grafik\n"
        "• Fare tekerleği, + ve − yakınlaştırır; ← ve → kaydırır.\n"
        "• Yakınlaştırılmış grafik sürüklenerek kaydırılır.\n"
        "• Çift tıklama, Home ya da \"Zoom'u sıfırla\" tüm uçuşa döner.\n"
        "• Shift ile iki noktaya tıklamak A/B cetvelini kurar (Δt, Δh, ortalama dikey hız); "
        "Esc siler.\n"
        "• Sağ tık: PNG olarak dışa aktarma, olayları gösterme, karşılaştırma.");
}

} // namespace tavorin
