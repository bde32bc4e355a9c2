<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AppDelegate</name>
    <message>
        <source>Pass</source>
        <translation>In Ordnung</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>Nicht in Ordnung</translation>
    </message>
    <message>
        <source>The largest part of the difference</source>
        <translation>Der größte Anteil an der Abweichung</translation>
    </message>
    <message>
        <source> — the document is %1.</source>
        <translation> – das Dokument ist %1.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Use %1, %2</source>
        <translation>%1, %2 verwenden</translation>
    </message>
    <message>
        <source>The document “%1” cannot be used.</source>
        <translation>Das Dokument „%1“ kann nicht verwendet werden.</translation>
    </message>
    <message>
        <source>Check for &amp;Updates…</source>
        <translation>Nach &amp;Aktualisierungen suchen…</translation>
    </message>
    <message>
        <source>Color difference %1</source>
        <translation>Farbabstand %1</translation>
    </message>
    <message>
        <source> · row %1: %2</source>
        <translation> · Zeile %1: %2</translation>
    </message>
    <message>
        <source> · averages</source>
        <translation> · Mittelwerte</translation>
    </message>
    <message>
        <source> · sample average against reference patch %1: %2</source>
        <translation> · Mittelwert der Probe gegen Referenzfeld %1: %2</translation>
    </message>
    <message>
        <source>CxF data</source>
        <translation>CxF-Daten</translation>
    </message>
    <message>
        <source>The choice could not be saved</source>
        <translation>Die Auswahl konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Referenz</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Probe</translation>
    </message>
    <message>
        <source>%1 compared with %2</source>
        <translation>%1 verglichen mit %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: ΔE %2</source>
        <translation>%1: ΔE %2</translation>
    </message>
    <message>
        <source> · MI %1</source>
        <translation> · MI %1</translation>
    </message>
    <message>
        <source>, but not under every secondary illuminant</source>
        <translation>, aber nicht unter jeder weiteren Lichtart</translation>
    </message>
    <message>
        <source>Standard “%1”</source>
        <translation>Standard „%1“</translation>
    </message>
</context>
<context>
    <name>BkgndColorView</name>
    <message>
        <source>Patch %1</source>
        <translation>Feld %1</translation>
    </message>
    <message>
        <source>Drop a ColorMunki color patch or project here</source>
        <translation>Ein ColorMunki-Farbfeld oder -Projekt hierher ziehen</translation>
    </message>
    <message>
        <source>Drop a color patch or project here</source>
        <translation>Ein Farbfeld oder Projekt hierher ziehen</translation>
    </message>
    <message>
        <source>This color lies outside what the display can show: the swatch shows the nearest color it has, and colors near it may look the same.</source>
        <translation>Diese Farbe liegt außerhalb dessen, was der Bildschirm darstellen kann: Die Farbfläche zeigt die nächstgelegene darstellbare Farbe, und benachbarte Farben können gleich aussehen.</translation>
    </message>
    <message>
        <source>Only a file on this computer can be dropped here.</source>
        <translation>Hier kann nur eine Datei auf diesem Computer abgelegt werden.</translation>
    </message>
    <message>
        <source>Nothing reads the document.</source>
        <translation>Nichts kann das Dokument lesen.</translation>
    </message>
    <message>
        <source>“%1” %2.</source>
        <translation>„%1“ %2.</translation>
    </message>
    <message>
        <source>The text is no CxF document and no CGATS text.</source>
        <translation>Der Text ist weder ein CxF-Dokument noch CGATS-Text.</translation>
    </message>
    <message>
        <source>Only CxF documents and CGATS text can be dropped here.</source>
        <translation>Hier können nur CxF-Dokumente und CGATS-Text abgelegt werden.</translation>
    </message>
    <message>
        <source>Average of all patches</source>
        <translation>Mittelwert aller Felder</translation>
    </message>
    <message>
        <source>Measurement Condition</source>
        <translation>Messbedingung</translation>
    </message>
    <message>
        <source>Choose a &amp;Patch…</source>
        <translation>&amp;Feld wählen…</translation>
    </message>
    <message>
        <source>Drop one document at a time.</source>
        <translation>Bitte jeweils nur ein Dokument ablegen.</translation>
    </message>
    <message>
        <source>The swatch takes no document now.</source>
        <translation>Die Farbfläche nimmt gerade kein Dokument an.</translation>
    </message>
    <message>
        <source>Reading the document…
Esc cancels</source>
        <translation>Das Dokument wird gelesen…
Esc bricht ab</translation>
    </message>
    <message>
        <source>Search patches</source>
        <translation>Felder durchsuchen</translation>
    </message>
</context>
<context>
    <name>ChosenPreferences</name>
    <message>
        <source>labmatch: the stored %1 “%2” is not accepted; %3 is used</source>
        <translation>labmatch: Der gespeicherte Wert „%2“ für %1 wird nicht angenommen; %3 wird verwendet</translation>
    </message>
    <message>
        <source>labmatch: the stored %1 “%2” is not accepted; none is used</source>
        <translation>labmatch: Der gespeicherte Wert „%2“ für %1 wird nicht angenommen; keiner wird verwendet</translation>
    </message>
</context>
<context>
    <name>ComparisonTexts</name>
    <message>
        <source>pass</source>
        <translation>i. O.</translation>
    </message>
    <message>
        <source>fail</source>
        <translation>n. i. O.</translation>
    </message>
    <message>
        <source>1 patch</source>
        <translation>1 Feld</translation>
    </message>
    <message>
        <source>%1 patches</source>
        <translation>%1 Felder</translation>
    </message>
    <message>
        <source>Within the tolerance of %1</source>
        <translation>Innerhalb der Toleranz von %1</translation>
    </message>
    <message>
        <source>Outside the tolerance of %1</source>
        <translation>Außerhalb der Toleranz von %1</translation>
    </message>
    <message>
        <source>Each sample patch against the reference patch of the same name</source>
        <translation>Jedes Probenfeld gegen das gleichnamige Referenzfeld</translation>
    </message>
    <message>
        <source>Each sample patch against the reference color</source>
        <translation>Jedes Probenfeld gegen die Referenzfarbe</translation>
    </message>
    <message>
        <source>%1 pass</source>
        <translation>%1 i. O.</translation>
    </message>
    <message>
        <source>%1 fail</source>
        <translation>%1 n. i. O.</translation>
    </message>
    <message>
        <source>%1 unmatched</source>
        <translation>%1 ohne Partner</translation>
    </message>
    <message>
        <source>%1 missing</source>
        <translation>%1 fehlend</translation>
    </message>
    <message>
        <source>paired by name</source>
        <translation>nach Namen gepaart</translation>
    </message>
    <message>
        <source>paired by order</source>
        <translation>nach Reihenfolge gepaart</translation>
    </message>
    <message>
        <source>each against reference patch %1</source>
        <translation>jedes gegen Referenzfeld %1</translation>
    </message>
    <message>
        <source>each against the reference&apos;s average</source>
        <translation>jedes gegen den Mittelwert der Referenz</translation>
    </message>
    <message>
        <source>no sample patch name is a reference patch name</source>
        <translation>kein Name eines Probenfelds ist der Name eines Referenzfelds</translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation>„%1“</translation>
    </message>
    <message>
        <source>the reference holds several patches named %1: the first of each serves</source>
        <translation>die Referenz enthält mehrere Felder mit dem Namen %1: jeweils das erste wird verwendet</translation>
    </message>
    <message>
        <source>unmatched</source>
        <translation>ohne Partner</translation>
    </message>
    <message>
        <source>not available (no spectra)</source>
        <translation>nicht verfügbar (keine Spektren)</translation>
    </message>
</context>
<context>
    <name>CompletedFiles</name>
    <message>
        <source>there is no such folder</source>
        <translation>es gibt keinen solchen Ordner</translation>
    </message>
    <message>
        <source>it is a file, not a folder</source>
        <translation>es ist eine Datei, kein Ordner</translation>
    </message>
    <message>
        <source>it is %1, not a folder</source>
        <translation>es ist %1, kein Ordner</translation>
    </message>
    <message>
        <source>the system&apos;s limit of folder watches per user is reached (fs.inotify.max_user_instances)</source>
        <translation>die Grenze des Systems für Ordnerüberwachungen je Benutzer ist erreicht (fs.inotify.max_user_instances)</translation>
    </message>
    <message>
        <source>the system&apos;s limit of watched folders per user is reached (fs.inotify.max_user_watches)</source>
        <translation>die Grenze des Systems für überwachte Ordner je Benutzer ist erreicht (fs.inotify.max_user_watches)</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>es kann nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>CxfImport</name>
    <message>
        <source>the line is longer than 1 MiB</source>
        <translation>die Zeile ist länger als 1 MiB</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>a quoted string is not closed</source>
        <translation>eine Zeichenkette in Anführungszeichen ist nicht geschlossen</translation>
    </message>
    <message>
        <source>“%1” stands where a keyword should</source>
        <translation>„%1“ steht, wo ein Schlüsselwort stehen sollte</translation>
    </message>
    <message>
        <source>the table has a second BEGIN_DATA_FORMAT</source>
        <translation>die Tabelle hat ein zweites BEGIN_DATA_FORMAT</translation>
    </message>
    <message>
        <source>BEGIN_DATA comes before the table&apos;s BEGIN_DATA_FORMAT</source>
        <translation>BEGIN_DATA steht vor dem BEGIN_DATA_FORMAT der Tabelle</translation>
    </message>
    <message>
        <source>%1 without %2</source>
        <translation>%1 ohne %2</translation>
    </message>
    <message>
        <source>the data format names more fields than any table holds</source>
        <translation>das Datenformat nennt mehr Felder, als eine Tabelle enthalten kann</translation>
    </message>
    <message>
        <source>the data format names no fields</source>
        <translation>das Datenformat nennt keine Felder</translation>
    </message>
    <message>
        <source>the data format names the wavelength %1 nm twice</source>
        <translation>das Datenformat nennt die Wellenlänge %1 nm zweimal</translation>
    </message>
    <message>
        <source>%1 “%2” is not a whole number</source>
        <translation>%1 „%2“ ist keine ganze Zahl</translation>
    </message>
    <message>
        <source>%1 says %2, %3</source>
        <translation>%1 nennt %2, %3</translation>
    </message>
    <message>
        <source>the data format names %1 fields</source>
        <translation>das Datenformat nennt %1 Felder</translation>
    </message>
    <message>
        <source>the data format names %1 spectral fields</source>
        <translation>das Datenformat nennt %1 Spektralfelder</translation>
    </message>
    <message>
        <source>the spectral fields start at %1 nm</source>
        <translation>die Spektralfelder beginnen bei %1 nm</translation>
    </message>
    <message>
        <source>the spectral fields end at %1 nm</source>
        <translation>die Spektralfelder enden bei %1 nm</translation>
    </message>
    <message>
        <source>Table %1</source>
        <translation>Tabelle %1</translation>
    </message>
    <message>
        <source>“%1” is not a number</source>
        <translation>„%1“ ist keine Zahl</translation>
    </message>
    <message>
        <source>the last data set holds %1 of the %2 fields</source>
        <translation>der letzte Datensatz enthält %1 der %2 Felder</translation>
    </message>
    <message>
        <source>NUMBER_OF_SETS “%1” is not a whole number</source>
        <translation>NUMBER_OF_SETS „%1“ ist keine ganze Zahl</translation>
    </message>
    <message>
        <source>NUMBER_OF_SETS says %1, the data hold %2 sets</source>
        <translation>NUMBER_OF_SETS nennt %1, die Daten enthalten %2 Datensätze</translation>
    </message>
    <message>
        <source>END_DATA_FORMAT is missing after the data format begun on line %1</source>
        <translation>END_DATA_FORMAT fehlt nach dem in Zeile %1 begonnenen Datenformat</translation>
    </message>
    <message>
        <source>END_DATA is missing after the data begun on line %1</source>
        <translation>END_DATA fehlt nach den in Zeile %1 begonnenen Daten</translation>
    </message>
    <message>
        <source>the table begun on line %1 has no BEGIN_DATA_FORMAT … END_DATA</source>
        <translation>die in Zeile %1 begonnene Tabelle hat kein BEGIN_DATA_FORMAT … END_DATA</translation>
    </message>
    <message>
        <source>The CGATS text holds no color fields: LAB_L, LAB_A and LAB_B; XYZ_X, XYZ_Y and XYZ_Z; or spectral fields (SPECTRAL_NM_…, SPECTRAL_PCT_…, SPECTRAL_DEC_…, SPEC_…).</source>
        <translation>Der CGATS-Text enthält keine Farbfelder: LAB_L, LAB_A und LAB_B; XYZ_X, XYZ_Y und XYZ_Z; oder Spektralfelder (SPECTRAL_NM_…, SPECTRAL_PCT_…, SPECTRAL_DEC_…, SPEC_…).</translation>
    </message>
    <message>
        <source>filter %1</source>
        <translation>Filter %1</translation>
    </message>
    <message>
        <source>polarization %1</source>
        <translation>Polarisation %1</translation>
    </message>
    <message>
        <source>backing %1</source>
        <translation>Unterlage %1</translation>
    </message>
    <message>
        <source>%1 has no usable CIELAB values</source>
        <translation>%1 hat keine verwendbaren CIELAB-Werte</translation>
    </message>
    <message>
        <source>the XYZ values of %1 give no color</source>
        <translation>die XYZ-Werte von %1 ergeben keine Farbe</translation>
    </message>
    <message>
        <source>the values of %1 were not specified with %2 illuminant and %3 observer</source>
        <translation>die Werte von %1 wurden nicht für Lichtart %2 und Beobachter %3 angegeben</translation>
    </message>
    <message>
        <source>the spectrum of %1 gives no color</source>
        <translation>das Spektrum von %1 ergibt keine Farbe</translation>
    </message>
    <message>
        <source>no illuminant</source>
        <translation>keine Lichtart</translation>
    </message>
    <message>
        <source>no observer</source>
        <translation>kein Beobachter</translation>
    </message>
    <message>
        <source>measured for %1, %2</source>
        <translation>gemessen für %1, %2</translation>
    </message>
    <message>
        <source>The color %1 has no CIELAB values (CxF:ColorSpaceCIELab).</source>
        <translation>Die Farbe %1 hat keine CIELAB-Werte (CxF:ColorSpaceCIELab).</translation>
    </message>
    <message>
        <source>The color %1 has no %2 value.</source>
        <translation>Die Farbe %1 hat keinen %2-Wert.</translation>
    </message>
    <message>
        <source>The %1 value “%2” of the color %3 is not a decimal number a 32-bit float holds.</source>
        <translation>Der %1-Wert „%2“ der Farbe %3 ist keine Dezimalzahl, die eine 32-Bit-Gleitkommazahl fassen kann.</translation>
    </message>
    <message>
        <source>The %1 value “%2” of the color %3 lies outside −1000 … 1000.</source>
        <translation>Der %1-Wert „%2“ der Farbe %3 liegt außerhalb von −1000 … 1000.</translation>
    </message>
    <message>
        <source>The color number %1 is not a color patch.</source>
        <translation>Die Farbe Nummer %1 ist kein Farbfeld.</translation>
    </message>
    <message>
        <source> It is left out of the average.</source>
        <translation> Sie wird im Mittelwert nicht berücksichtigt.</translation>
    </message>
    <message>
        <source>The document&apos;s CxF:Color holds no color patch.</source>
        <translation>Das CxF:Color des Dokuments enthält kein Farbfeld.</translation>
    </message>
    <message>
        <source>the spectrum of %1 is of a light (%2), not a reflectance</source>
        <translation>das Spektrum von %1 ist das einer Lichtquelle (%2), keine Remission</translation>
    </message>
    <message>
        <source>the spectrum of %1 holds a value that is not a number at a wavelength</source>
        <translation>das Spektrum von %1 enthält bei einer Wellenlänge einen Wert, der keine Zahl ist</translation>
    </message>
    <message>
        <source>%1 holds no spectrum of the condition %2</source>
        <translation>%1 enthält kein Spektrum der Messbedingung %2</translation>
    </message>
    <message>
        <source>%1 holds no spectrum</source>
        <translation>%1 enthält kein Spektrum</translation>
    </message>
    <message>
        <source>serial %1</source>
        <translation>Seriennummer %1</translation>
    </message>
    <message>
        <source>polarized</source>
        <translation>polarisiert</translation>
    </message>
    <message>
        <source>sphere</source>
        <translation>Kugel</translation>
    </message>
    <message>
        <source>sphere (%1)</source>
        <translation>Kugel (%1)</translation>
    </message>
    <message>
        <source>(more values than can be held)</source>
        <translation>(mehr Werte, als gespeichert werden können)</translation>
    </message>
    <message>
        <source>the values of %1 name no ColorSpecification</source>
        <translation>die Werte von %1 nennen keine ColorSpecification</translation>
    </message>
    <message>
        <source>%1 refers to the ColorSpecification %2, which the document does not hold</source>
        <translation>%1 verweist auf die ColorSpecification %2, die das Dokument nicht enthält</translation>
    </message>
    <message>
        <source>%1 holds no values of the condition %2</source>
        <translation>%1 enthält keine Werte der Messbedingung %2</translation>
    </message>
    <message>
        <source>%1 holds no CIELAB values or reflectance spectrum</source>
        <translation>%1 enthält weder CIELAB-Werte noch ein Remissionsspektrum</translation>
    </message>
    <message>
        <source>the CIELAB values of %1 were not specified with %2 illuminant and %3 observer</source>
        <translation>die CIELAB-Werte von %1 wurden nicht für Lichtart %2 und Beobachter %3 angegeben</translation>
    </message>
    <message>
        <source>%1 has no usable %2 value</source>
        <translation>%1 hat keinen verwendbaren %2-Wert</translation>
    </message>
    <message>
        <source>the spectrum of %1 has no first wavelength (StartWL)</source>
        <translation>das Spektrum von %1 hat keine erste Wellenlänge (StartWL)</translation>
    </message>
    <message>
        <source>the spectrum of %1 has no wavelength increment in whole nanometres (WavelengthRange Increment)</source>
        <translation>das Spektrum von %1 hat keine Wellenlängenschrittweite in ganzen Nanometern (WavelengthRange Increment)</translation>
    </message>
    <message>
        <source>the spectrum of %1 holds “%2”, which is not a number</source>
        <translation>das Spektrum von %1 enthält „%2“, was keine Zahl ist</translation>
    </message>
    <message>
        <source>the spectrum of %1 holds no values</source>
        <translation>das Spektrum von %1 enthält keine Werte</translation>
    </message>
    <message>
        <source>the spectrum of %1 holds %2 values where its range from %3 to %4 nm needs %5</source>
        <translation>das Spektrum von %1 enthält %2 Werte, wo sein Bereich von %3 bis %4 nm %5 braucht</translation>
    </message>
    <message>
        <source>documents of the older CxF form are read whole and may be at most %1 MiB</source>
        <translation>Dokumente der älteren CxF-Form werden als Ganzes gelesen und dürfen höchstens %1 MiB groß sein</translation>
    </message>
    <message>
        <source>project with one patch</source>
        <translation>Projekt mit einem Feld</translation>
    </message>
    <message>
        <source>one patch</source>
        <translation>ein Feld</translation>
    </message>
    <message>
        <source>project with %1 patches averaged</source>
        <translation>Projekt mit %1 gemittelten Feldern</translation>
    </message>
    <message>
        <source>%1 patches averaged</source>
        <translation>%1 Felder gemittelt</translation>
    </message>
    <message>
        <source>Patch %1</source>
        <translation>Feld %1</translation>
    </message>
    <message>
        <source>%1 (patch %2 of %3)</source>
        <translation>%1 (Feld %2 von %3)</translation>
    </message>
    <message>
        <source>%1 only</source>
        <translation>nur %1</translation>
    </message>
    <message>
        <source>CIELAB of the document</source>
        <translation>CIELAB des Dokuments</translation>
    </message>
    <message>
        <source>computed from the spectrum</source>
        <translation>aus dem Spektrum berechnet</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>Datei nicht vorhanden</translation>
    </message>
    <message>
        <source>too many levels of symbolic links</source>
        <translation>zu viele Ebenen symbolischer Verknüpfungen</translation>
    </message>
    <message>
        <source>is a folder, not a CxF document</source>
        <translation>ist ein Ordner, kein CxF-Dokument</translation>
    </message>
    <message>
        <source>is a FIFO, not a CxF document</source>
        <translation>ist ein FIFO, kein CxF-Dokument</translation>
    </message>
    <message>
        <source>is a device, not a CxF document</source>
        <translation>ist ein Gerät, kein CxF-Dokument</translation>
    </message>
    <message>
        <source>is not a regular file, not a CxF document</source>
        <translation>ist keine reguläre Datei und kein CxF-Dokument</translation>
    </message>
    <message>
        <source>is empty</source>
        <translation>ist leer</translation>
    </message>
    <message>
        <source>is not an XML document</source>
        <translation>ist kein XML-Dokument</translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation>„%1“</translation>
    </message>
    <message>
        <source>number %1</source>
        <translation>Nummer %1</translation>
    </message>
    <message>
        <source>The document holds no color objects.</source>
        <translation>Das Dokument enthält keine Farbobjekte.</translation>
    </message>
    <message>
        <source>No object of the document gives a color: %1.</source>
        <translation>Kein Objekt des Dokuments ergibt eine Farbe: %1.</translation>
    </message>
    <message>
        <source>The document names no measurement condition; %1 cannot be chosen.</source>
        <translation>Das Dokument nennt keine Messbedingung; %1 kann nicht gewählt werden.</translation>
    </message>
    <message>
        <source>The document holds no measurement condition %1; it holds %2.</source>
        <translation>Das Dokument enthält keine Messbedingung %1; es enthält %2.</translation>
    </message>
    <message>
        <source>The Lab colors were not specified with D50 illuminant and 2° observer.</source>
        <translation>Die Lab-Farben wurden nicht für Lichtart D50 und 2°-Beobachter angegeben.</translation>
    </message>
    <message>
        <source>The Lab colors were not specified with %1 illuminant and %2 observer.</source>
        <translation>Die Lab-Farben wurden nicht für Lichtart %1 und Beobachter %2 angegeben.</translation>
    </message>
    <message>
        <source>line %1, column %2: %3</source>
        <translation>Zeile %1, Spalte %2: %3</translation>
    </message>
    <message>
        <source>nested deeper than %1 elements</source>
        <translation>tiefer als %1 Elemente verschachtelt</translation>
    </message>
    <message>
        <source>entity expansion beyond the limit</source>
        <translation>Entitätenerweiterung über die Grenze hinaus</translation>
    </message>
    <message>
        <source>The specified Lab colors cannot be used for comparison.</source>
        <translation>Die angegebenen Lab-Farben können nicht verglichen werden.</translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <source>No path found for directory in domain.</source>
        <translation>Für den Ordner wurde in diesem Bereich kein Pfad gefunden.</translation>
    </message>
</context>
<context>
    <name>FileKind</name>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a named pipe</source>
        <translation>eine benannte Pipe</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>ein Gerät</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
</context>
<context>
    <name>IniText</name>
    <message>
        <source>it is not UTF-8 text</source>
        <translation>es ist kein UTF-8-Text</translation>
    </message>
    <message>
        <source>line %1 is none of a setting, a comment or a section</source>
        <translation>Zeile %1 ist weder eine Einstellung noch ein Kommentar noch ein Abschnitt</translation>
    </message>
</context>
<context>
    <name>KPFileDropView</name>
    <message>
        <source>Drop a file here</source>
        <translation>Eine Datei hierher ziehen</translation>
    </message>
    <message>
        <source>Drop files here</source>
        <translation>Dateien hierher ziehen</translation>
    </message>
    <message>
        <source>Drop a folder here</source>
        <translation>Einen Ordner hierher ziehen</translation>
    </message>
    <message>
        <source>Drop folders here</source>
        <translation>Ordner hierher ziehen</translation>
    </message>
    <message>
        <source>Drop a file or folder here</source>
        <translation>Eine Datei oder einen Ordner hierher ziehen</translation>
    </message>
    <message>
        <source>Drop files or folders here</source>
        <translation>Dateien oder Ordner hierher ziehen</translation>
    </message>
    <message>
        <source>Drop an image here</source>
        <translation>Ein Bild hierher ziehen</translation>
    </message>
    <message>
        <source>Drop images here</source>
        <translation>Bilder hierher ziehen</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Labmatch</source>
        <translation>Labmatch</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Referenz</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Probe</translation>
    </message>
    <message>
        <source>ΔE CMC(2:1)</source>
        <translation>ΔE CMC(2:1)</translation>
    </message>
    <message>
        <source>ΔL</source>
        <translation>ΔL</translation>
    </message>
    <message>
        <source>ΔC</source>
        <translation>ΔC</translation>
    </message>
    <message>
        <source>ΔH</source>
        <translation>ΔH</translation>
    </message>
    <message>
        <source>Δh (°)</source>
        <translation>Δh (°)</translation>
    </message>
    <message>
        <source>Export Report</source>
        <translation>Bericht exportieren</translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation>PDF-Dokumente (*.pdf)</translation>
    </message>
    <message>
        <source>CSV table (*.csv)</source>
        <translation>CSV-Tabelle (*.csv)</translation>
    </message>
    <message>
        <source>CGATS text (*.txt *.cgats *.it8)</source>
        <translation>CGATS-Text (*.txt *.cgats *.it8)</translation>
    </message>
    <message>
        <source>Export Table</source>
        <translation>Tabelle exportieren</translation>
    </message>
    <message>
        <source>Color documents (%1)</source>
        <translation>Farbdokumente (%1)</translation>
    </message>
    <message>
        <source>CxF documents (%1)</source>
        <translation>CxF-Dokumente (%1)</translation>
    </message>
    <message>
        <source>CGATS text (%1)</source>
        <translation>CGATS-Text (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Open Reference</source>
        <translation>Referenz öffnen</translation>
    </message>
    <message>
        <source>Open Sample</source>
        <translation>Probe öffnen</translation>
    </message>
    <message>
        <source>Reference swatch</source>
        <translation>Farbfläche der Referenz</translation>
    </message>
    <message>
        <source>Sample swatch</source>
        <translation>Farbfläche der Probe</translation>
    </message>
    <message>
        <source>Lightness difference ΔL</source>
        <translation>Helligkeitsdifferenz ΔL</translation>
    </message>
    <message>
        <source>Chroma difference ΔC</source>
        <translation>Buntheitsdifferenz ΔC</translation>
    </message>
    <message>
        <source>Hue difference ΔH</source>
        <translation>Bunttondifferenz ΔH</translation>
    </message>
    <message>
        <source>Hue angle difference Δh in degrees</source>
        <translation>Bunttonwinkeldifferenz Δh in Grad</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Spectral Chart</source>
        <translation>&amp;Spektraldiagramm</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About Labmatch</source>
        <translation>Ü&amp;ber Labmatch</translation>
    </message>
    <message>
        <source>About Labmatch</source>
        <translation>Über Labmatch</translation>
    </message>
    <message>
        <source>Labmatch %1

Compares the CIELAB colors of two CxF measurements by CMC(2:1).</source>
        <translation>Labmatch %1

Vergleicht die CIELAB-Farben zweier CxF-Messungen nach CMC(2:1).</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>Über &amp;Qt</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Open &amp;Reference…</source>
        <translation>&amp;Referenz öffnen…</translation>
    </message>
    <message>
        <source>Open &amp;Sample…</source>
        <translation>&amp;Probe öffnen…</translation>
    </message>
    <message>
        <source>Open Re&amp;cent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Export Report…</source>
        <translation>Bericht &amp;exportieren…</translation>
    </message>
    <message>
        <source>Export &amp;Table…</source>
        <translation>&amp;Tabelle exportieren…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Preferences…</source>
        <translation>Ein&amp;stellungen…</translation>
    </message>
    <message>
        <source>%1 vs %2</source>
        <translation>%1 gegen %2</translation>
    </message>
    <message>
        <source>The table “%1” cannot be written.</source>
        <translation>Die Tabelle „%1“ kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>cannot write the table to %1: %2</source>
        <translation>die Tabelle kann nicht nach %1 geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Under the secondary illuminants</source>
        <translation>Unter den weiteren Lichtarten</translation>
    </message>
    <message>
        <source>&amp;Standards</source>
        <translation>&amp;Standards</translation>
    </message>
</context>
<context>
    <name>OutputFile</name>
    <message>
        <source>it is %1</source>
        <translation>es ist %1</translation>
    </message>
    <message>
        <source>it links to %1, %2</source>
        <translation>es verweist auf %1, %2</translation>
    </message>
    <message>
        <source>it is the input document %1</source>
        <translation>es ist das Eingabedokument %1</translation>
    </message>
    <message>
        <source>it is read-only (mode %1)</source>
        <translation>es ist schreibgeschützt (Modus %1)</translation>
    </message>
    <message>
        <source>it links to a file that has no path</source>
        <translation>es verweist auf eine Datei ohne Pfad</translation>
    </message>
    <message>
        <source>it links to %1, which does not exist</source>
        <translation>es verweist auf %1, das nicht existiert</translation>
    </message>
</context>
<context>
    <name>PatchTable</name>
    <message>
        <source>Pair by name</source>
        <translation>Nach Namen paaren</translation>
    </message>
    <message>
        <source>Pair by order</source>
        <translation>Nach Reihenfolge paaren</translation>
    </message>
    <message>
        <source>Each against the reference</source>
        <translation>Jedes gegen die Referenz</translation>
    </message>
    <message>
        <source>How each sample patch finds the reference colour it is compared with</source>
        <translation>Wie jedes Probenfeld die Referenzfarbe findet, mit der es verglichen wird</translation>
    </message>
    <message>
        <source>Filter by name</source>
        <translation>Nach Namen filtern</translation>
    </message>
    <message>
        <source>Patch comparison</source>
        <translation>Feldvergleich</translation>
    </message>
    <message>
        <source>Each sample patch against the reference color it pairs with</source>
        <translation>Jedes Probenfeld gegen die Referenzfarbe, mit der es gepaart ist</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Gesamtergebnis</translation>
    </message>
    <message>
        <source>PASS</source>
        <translation>IN ORDNUNG</translation>
    </message>
    <message>
        <source>FAIL</source>
        <translation>NICHT IN ORDNUNG</translation>
    </message>
    <message>
        <source>%1 · %2 mean %3, 95th percentile %4, largest %5</source>
        <translation>%1 · %2 Mittel %3, 95. Perzentil %4, größter %5</translation>
    </message>
    <message>
        <source> · %1 of %2 shown</source>
        <translation> · %1 von %2 angezeigt</translation>
    </message>
    <message>
        <source>No reference patch pairs with “%1”: it is not compared</source>
        <translation>Kein Referenzfeld passt zu „%1“: Es wird nicht verglichen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Reference L*a*b*</source>
        <translation>Referenz L*a*b*</translation>
    </message>
    <message>
        <source>Sample L*a*b*</source>
        <translation>Probe L*a*b*</translation>
    </message>
    <message>
        <source>ΔL</source>
        <translation>ΔL</translation>
    </message>
    <message>
        <source>ΔC</source>
        <translation>ΔC</translation>
    </message>
    <message>
        <source>ΔH</source>
        <translation>ΔH</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Referenz</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Probe</translation>
    </message>
    <message>
        <source>%1 %2 is within the tolerance of %3</source>
        <translation>%1 %2 liegt innerhalb der Toleranz von %3</translation>
    </message>
    <message>
        <source>%1 %2 is above the tolerance of %3</source>
        <translation>%1 %2 liegt über der Toleranz von %3</translation>
    </message>
    <message>
        <source>n/a</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>Within the tolerance under the primary illuminant, not under every secondary one</source>
        <translation>Innerhalb der Toleranz unter der primären Lichtart, nicht unter jeder weiteren</translation>
    </message>
    <message>
        <source>Ref. %1</source>
        <translation>Ref. %1</translation>
    </message>
    <message>
        <source>Smp. %1</source>
        <translation>Probe %1</translation>
    </message>
    <message>
        <source>ΔE %1</source>
        <translation>ΔE %1</translation>
    </message>
    <message>
        <source>MI %1</source>
        <translation>MI %1</translation>
    </message>
    <message>
        <source>Result %1</source>
        <translation>Ergebnis %1</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Launch at Login</source>
        <translation>Beim Anmelden starten</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>CMC (l:c)</source>
        <translation>CMC (l:c)</translation>
    </message>
    <message>
        <source>CIEDE2000 (kL:kC:kH)</source>
        <translation>CIEDE2000 (kL:kC:kH)</translation>
    </message>
    <message>
        <source>CIE94 graphic arts</source>
        <translation>CIE94 grafische Technik</translation>
    </message>
    <message>
        <source>CIE94 textiles</source>
        <translation>CIE94 Textil</translation>
    </message>
    <message>
        <source>CIE76</source>
        <translation>CIE76</translation>
    </message>
    <message>
        <source>Difference formula:</source>
        <translation>Farbabstandsformel:</translation>
    </message>
    <message>
        <source>Weights:</source>
        <translation>Gewichte:</translation>
    </message>
    <message>
        <source>Tolerance:</source>
        <translation>Toleranz:</translation>
    </message>
    <message>
        <source>Illuminant:</source>
        <translation>Lichtart:</translation>
    </message>
    <message>
        <source>Observer:</source>
        <translation>Beobachter:</translation>
    </message>
    <message>
        <source>The formula could not be saved</source>
        <translation>Die Formel konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>The tolerance could not be saved</source>
        <translation>Die Toleranz konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>The choice could not be saved</source>
        <translation>Die Auswahl konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1 tolerance:</source>
        <translation>Toleranz %1:</translation>
    </message>
    <message>
        <source>Judged, up to</source>
        <translation>Bewertet, bis</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Second illuminant:</source>
        <translation>Zweite Lichtart:</translation>
    </message>
    <message>
        <source>Third illuminant:</source>
        <translation>Dritte Lichtart:</translation>
    </message>
    <message>
        <source>Metamerism index:</source>
        <translation>Metamerie-Index:</translation>
    </message>
    <message>
        <source>White indices:</source>
        <translation>Weiß- und Gelbindizes:</translation>
    </message>
    <message>
        <source>The tolerance is the largest ΔE that still counts as a match. Colors computed from spectra use the illuminant and observer. Under a second or third illuminant, patches with spectra are compared again and pass only when they pass under all.</source>
        <translation>Die Toleranz ist das größte ΔE, das noch als Übereinstimmung gilt. Aus Spektren berechnete Farben verwenden die Lichtart und den Beobachter. Unter einer zweiten oder dritten Lichtart werden Felder mit Spektren erneut verglichen und sind nur in Ordnung, wenn sie es unter allen sind.</translation>
    </message>
</context>
<context>
    <name>PreferencesStore</name>
    <message>
        <source>it is larger than 1 MiB</source>
        <translation>sie ist größer als 1 MiB</translation>
    </message>
    <message>
        <source>it is %1</source>
        <translation>es ist %1</translation>
    </message>
    <message>
        <source>cannot save the preferences in %1: %2</source>
        <translation>die Einstellungen können nicht in %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>a preference key cannot be empty</source>
        <translation>ein Einstellungsschlüssel darf nicht leer sein</translation>
    </message>
    <message>
        <source>the preference key “%1” has an empty part</source>
        <translation>der Einstellungsschlüssel „%1“ hat einen leeren Teil</translation>
    </message>
    <message>
        <source>its folder cannot be made: %1</source>
        <translation>ihr Ordner kann nicht angelegt werden: %1</translation>
    </message>
    <message>
        <source>its lock file %1 cannot be opened: %2</source>
        <translation>ihre Sperrdatei %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>its lock file %1 is not a regular file</source>
        <translation>ihre Sperrdatei %1 ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>its lock file %1 cannot be locked: %2</source>
        <translation>ihre Sperrdatei %1 kann nicht gesperrt werden: %2</translation>
    </message>
    <message>
        <source>it could not be kept as %1: %2</source>
        <translation>sie konnte nicht als %1 gesichert werden: %2</translation>
    </message>
    <message>
        <source>%1 is not read: %2</source>
        <translation>%1 wird nicht gelesen: %2</translation>
    </message>
    <message>
        <source>labmatch: %1 could not be kept as preferences (%2); it was moved to %3</source>
        <translation>labmatch: %1 konnte nicht als Einstellungen übernommen werden (%2); die Datei wurde nach %3 verschoben</translation>
    </message>
</context>
<context>
    <name>ReportDetailsDialog</name>
    <message>
        <source>Export Report</source>
        <translation>Bericht exportieren</translation>
    </message>
    <message>
        <source>The report&apos;s own title</source>
        <translation>Der eigene Titel des Berichts</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>&amp;Titel:</translation>
    </message>
    <message>
        <source>&amp;Job:</source>
        <translation>&amp;Auftrag:</translation>
    </message>
    <message>
        <source>&amp;Customer:</source>
        <translation>&amp;Kunde:</translation>
    </message>
    <message>
        <source>&amp;Operator:</source>
        <translation>&amp;Bearbeiter:</translation>
    </message>
    <message>
        <source>&amp;Note:</source>
        <translation>&amp;Notiz:</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exportieren…</translation>
    </message>
    <message>
        <source>&amp;Language:</source>
        <translation>&amp;Sprache:</translation>
    </message>
</context>
<context>
    <name>ReportExport</name>
    <message>
        <source>Export Report</source>
        <translation>Bericht exportieren</translation>
    </message>
    <message>
        <source>Writing the report “%1”…</source>
        <translation>Der Bericht „%1“ wird geschrieben…</translation>
    </message>
    <message>
        <source>The report “%1” cannot be written.</source>
        <translation>Der Bericht „%1“ kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ReportPdf</name>
    <message>
        <source>Ref.</source>
        <translation>Ref.</translation>
    </message>
    <message>
        <source>Smp.</source>
        <translation>Probe</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Ref. L*</source>
        <translation>Ref. L*</translation>
    </message>
    <message>
        <source>Smp. L*</source>
        <translation>Probe L*</translation>
    </message>
    <message>
        <source>ΔL</source>
        <translation>ΔL</translation>
    </message>
    <message>
        <source>ΔC</source>
        <translation>ΔC</translation>
    </message>
    <message>
        <source>ΔH</source>
        <translation>ΔH</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>fehlt</translation>
    </message>
    <message>
        <source>unmatched</source>
        <translation>ohne Partner</translation>
    </message>
    <message>
        <source>Failures</source>
        <translation>Außerhalb der Toleranz</translation>
    </message>
    <message>
        <source>All patches</source>
        <translation>Alle Felder</translation>
    </message>
    <message>
        <source>Color Comparison Report</source>
        <translation>Farbvergleichsbericht</translation>
    </message>
    <message>
        <source>Made %1 by Labmatch %2</source>
        <translation>Erstellt am %1 mit Labmatch %2</translation>
    </message>
    <message>
        <source>Job: %1</source>
        <translation>Auftrag: %1</translation>
    </message>
    <message>
        <source>Customer: %1</source>
        <translation>Kunde: %1</translation>
    </message>
    <message>
        <source>Operator: %1</source>
        <translation>Bearbeiter: %1</translation>
    </message>
    <message>
        <source>Note: %1</source>
        <translation>Notiz: %1</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Referenz</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Probe</translation>
    </message>
    <message>
        <source>CxF data</source>
        <translation>CxF-Daten</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>Standardeingabe</translation>
    </message>
    <message>
        <source>Instrument: %1</source>
        <translation>Messgerät: %1</translation>
    </message>
    <message>
        <source>Measurement condition: %1</source>
        <translation>Messbedingung: %1</translation>
    </message>
    <message>
        <source>Measured: %1</source>
        <translation>Gemessen: %1</translation>
    </message>
    <message>
        <source>Created by: %1</source>
        <translation>Erstellt von: %1</translation>
    </message>
    <message>
        <source>PASS</source>
        <translation>i. O.</translation>
    </message>
    <message>
        <source>FAIL</source>
        <translation>n. i. O.</translation>
    </message>
    <message>
        <source>Formula %1, tolerance %2, illuminant %3, observer %4</source>
        <translation>Formel %1, Toleranz %2, Lichtart %3, Beobachter %4</translation>
    </message>
    <message>
        <source>Δh (degrees)</source>
        <translation>Δh (Grad)</translation>
    </message>
    <message>
        <source>%1 of %2 within the tolerance of %3</source>
        <translation>%2, davon %1 innerhalb der Toleranz von %3</translation>
    </message>
    <message>
        <source>ΔE mean %1, 95th percentile %2, largest %3</source>
        <translation>ΔE Mittel %1, 95. Perzentil %2, größter %3</translation>
    </message>
    <message>
        <source>Approval</source>
        <translation>Freigabe</translation>
    </message>
    <message>
        <source>Approved by</source>
        <translation>Freigegeben von</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Unterschrift</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>Color Comparison Report: %1 – %2</source>
        <translation>Farbvergleichsbericht: %1 – %2</translation>
    </message>
    <message>
        <source>the PDF cannot be drawn</source>
        <translation>das PDF kann nicht gezeichnet werden</translation>
    </message>
    <message>
        <source>standard output</source>
        <translation>Standardausgabe</translation>
    </message>
    <message>
        <source>cannot write the report to %1: %2</source>
        <translation>der Bericht kann nicht nach %1 geschrieben werden: %2</translation>
    </message>
    <message>
        <source>metamerism index (%1)</source>
        <translation>Metamerie-Index (%1)</translation>
    </message>
    <message>
        <source>ΔE %1</source>
        <translation>ΔE %1</translation>
    </message>
    <message>
        <source>%1 pass, %2 fail</source>
        <translation>%1 i. O., %2 n. i. O.</translation>
    </message>
    <message>
        <source>, %1 not available (no spectra)</source>
        <translation>, %1 nicht verfügbar (keine Spektren)</translation>
    </message>
    <message>
        <source>ΔE mean %1, largest %2</source>
        <translation>ΔE Mittel %1, größter %2</translation>
    </message>
    <message>
        <source>%1 mean %2, largest %3</source>
        <translation>%1 Mittel %2, größter %3</translation>
    </message>
    <message>
        <source>Under %1 (from %2): %3</source>
        <translation>Unter %1 (von %2 aus): %3</translation>
    </message>
    <message>
        <source>Metamerism index tolerance: %1</source>
        <translation>Toleranz des Metamerie-Index: %1</translation>
    </message>
    <message>
        <source>MI
%1</source>
        <translation>MI
%1</translation>
    </message>
    <message>
        <source>Ref.
%1</source>
        <translation>Ref.
%1</translation>
    </message>
    <message>
        <source>Smp.
%1</source>
        <translation>Probe
%1</translation>
    </message>
    <message>
        <source>n/a</source>
        <translation>k. A.</translation>
    </message>
</context>
<context>
    <name>SpectralChart</name>
    <message>
        <source>Show the difference, sample − reference</source>
        <translation>Differenz anzeigen, Probe − Referenz</translation>
    </message>
    <message>
        <source>Illuminant Spectra</source>
        <translation>Spektren der Lichtarten</translation>
    </message>
    <message>
        <source>Wavelength (nm)</source>
        <translation>Wellenlänge (nm)</translation>
    </message>
    <message>
        <source>Relative power S(λ)</source>
        <translation>Relative Strahlungsleistung S(λ)</translation>
    </message>
    <message>
        <source>Reflectance (%)</source>
        <translation>Remission (%)</translation>
    </message>
    <message>
        <source>%1: no spectrum in the document</source>
        <translation>%1: kein Spektrum im Dokument</translation>
    </message>
    <message>
        <source>Sample − reference (%)</source>
        <translation>Probe − Referenz (%)</translation>
    </message>
    <message>
        <source>Illuminants</source>
        <translation>Lichtarten</translation>
    </message>
    <message>
        <source>The relative spectral power of the chosen illuminants, 100 at each one&apos;s largest</source>
        <translation>Die relative Strahlungsleistung der gewählten Lichtarten, 100 beim jeweils größten Wert</translation>
    </message>
    <message>
        <source>Illuminant %1</source>
        <translation>Lichtart %1</translation>
    </message>
    <message>
        <source>Reflectance (%) · relative power (largest = 100)</source>
        <translation>Remission (%) · relative Strahlungsleistung (größter Wert = 100)</translation>
    </message>
</context>
<context>
    <name>StandardsDialogs</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Angelegt</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Toleranz</translation>
    </message>
    <message>
        <source>Patches</source>
        <translation>Felder</translation>
    </message>
    <message>
        <source>Save Reference as Standard</source>
        <translation>Referenz als Standard speichern</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>&amp;Tolerance:</source>
        <translation>&amp;Toleranz:</translation>
    </message>
    <message>
        <source>Record Trial</source>
        <translation>Prüfung aufzeichnen</translation>
    </message>
    <message>
        <source>&amp;Operator:</source>
        <translation>&amp;Bearbeiter:</translation>
    </message>
    <message>
        <source>N&amp;ote:</source>
        <translation>N&amp;otiz:</translation>
    </message>
</context>
<context>
    <name>StandardsMenu</name>
    <message>
        <source>&amp;Use Standard as Reference…</source>
        <translation>Standard als &amp;Referenz verwenden…</translation>
    </message>
    <message>
        <source>&amp;Save Reference as Standard…</source>
        <translation>Referenz als Standard &amp;speichern…</translation>
    </message>
    <message>
        <source>&amp;Record Trial…</source>
        <translation>Prüfung &amp;aufzeichnen…</translation>
    </message>
    <message>
        <source>&amp;Trend…</source>
        <translation>&amp;Verlauf…</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The standards cannot be opened.</source>
        <translation>Die Standards können nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The standards cannot be read.</source>
        <translation>Die Standards können nicht gelesen werden.</translation>
    </message>
    <message>
        <source>There is no standard yet.</source>
        <translation>Es gibt noch keinen Standard.</translation>
    </message>
    <message>
        <source>Save a reference as a standard first: Standards › Save Reference as Standard…</source>
        <translation>Speichern Sie zuerst eine Referenz als Standard: Standards › Referenz als Standard speichern…</translation>
    </message>
    <message>
        <source>Use Standard as Reference</source>
        <translation>Standard als Referenz verwenden</translation>
    </message>
    <message>
        <source>The reference is the standard “%1”, judged by its tolerance of %2.</source>
        <translation>Die Referenz ist der Standard „%1“, beurteilt nach seiner Toleranz von %2.</translation>
    </message>
    <message>
        <source>The standard “%1” cannot be saved.</source>
        <translation>Der Standard „%1“ kann nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>A standard “%1” exists already.</source>
        <translation>Einen Standard „%1“ gibt es bereits.</translation>
    </message>
    <message>
        <source>Replacing it makes this reference its current version; its trials stay, linked to the version they were judged by.</source>
        <translation>Ersetzen macht diese Referenz zu seiner aktuellen Fassung; seine Prüfungen bleiben, verknüpft mit der Fassung, nach der sie beurteilt wurden.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message numerus="yes">
        <source>The standard “%1” is saved: %n patch(es), tolerance %2.</source>
        <translation>
            <numerusform>Der Standard „%1“ ist gespeichert: %n Feld, Toleranz %2.</numerusform>
            <numerusform>Der Standard „%1“ ist gespeichert: %n Felder, Toleranz %2.</numerusform>
        </translation>
    </message>
    <message>
        <source>The trial cannot be recorded.</source>
        <translation>Die Prüfung kann nicht aufgezeichnet werden.</translation>
    </message>
    <message>
        <source>%1: the database is read-only</source>
        <translation>%1: die Datenbank ist schreibgeschützt</translation>
    </message>
    <message>
        <source>Trial %1 of “%2” recorded: PASS, mean ΔE %3, largest %4.</source>
        <translation>Prüfung %1 von „%2“ aufgezeichnet: IN ORDNUNG, mittleres ΔE %3, größtes %4.</translation>
    </message>
    <message>
        <source>Trial %1 of “%2” recorded: FAIL, mean ΔE %3, largest %4.</source>
        <translation>Prüfung %1 von „%2“ aufgezeichnet: NICHT IN ORDNUNG, mittleres ΔE %3, größtes %4.</translation>
    </message>
    <message>
        <source>Trend</source>
        <translation>Verlauf</translation>
    </message>
</context>
<context>
    <name>TrendChart</name>
    <message>
        <source>Passes</source>
        <translation>Bestanden</translation>
    </message>
    <message>
        <source>Fails</source>
        <translation>Nicht bestanden</translation>
    </message>
    <message>
        <source>Measured</source>
        <translation>Gemessen</translation>
    </message>
    <message>
        <source>Tolerance %1</source>
        <translation>Toleranz %1</translation>
    </message>
    <message>
        <source>Mean ΔE</source>
        <translation>Mittleres ΔE</translation>
    </message>
    <message>
        <source>Largest ΔE</source>
        <translation>Größtes ΔE</translation>
    </message>
    <message>
        <source>ΔE</source>
        <translation>ΔE</translation>
    </message>
</context>
<context>
    <name>TrendView</name>
    <message>
        <source>Trend of “%1”</source>
        <translation>Verlauf von „%1“</translation>
    </message>
    <message>
        <source>%1 — ΔE of each trial against the tolerance of %2</source>
        <translation>%1 — ΔE jeder Prüfung gegen die Toleranz von %2</translation>
    </message>
    <message>
        <source>The trials cannot be read: %1</source>
        <translation>Die Prüfungen können nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The trial %1 cannot be shown.</source>
        <translation>Die Prüfung %1 kann nicht angezeigt werden.</translation>
    </message>
    <message>
        <source>It is no longer in the database.</source>
        <translation>Sie ist nicht mehr in der Datenbank.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TrialTable</name>
    <message>
        <source>pasted data</source>
        <translation>eingefügte Daten</translation>
    </message>
    <message>
        <source>Trial %1 of “%2”</source>
        <translation>Prüfung %1 von „%2“</translation>
    </message>
    <message>
        <source>%1 measured %2</source>
        <translation>%1, gemessen %2</translation>
    </message>
    <message>
        <source>PASS: %1 of %2 patches within %3</source>
        <translation>IN ORDNUNG: %1 von %2 Feldern innerhalb von %3</translation>
    </message>
    <message>
        <source>FAIL: %1 of %2 patches within %3</source>
        <translation>NICHT IN ORDNUNG: %1 von %2 Feldern innerhalb von %3</translation>
    </message>
    <message>
        <source>Operator: %1</source>
        <translation>Bearbeiter: %1</translation>
    </message>
    <message>
        <source>Note: %1</source>
        <translation>Notiz: %1</translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <source>the feed is larger than %1</source>
        <translation>der Feed ist größer als %1</translation>
    </message>
    <message>
        <source>The link opens a page on %1.</source>
        <translation>Der Link öffnet eine Seite auf %1.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Labmatch is up to date.</source>
        <translation>Labmatch ist auf dem neuesten Stand.</translation>
    </message>
    <message>
        <source>Labmatch %1 is available (you have %2).</source>
        <translation>Labmatch %1 ist verfügbar (installiert ist %2).</translation>
    </message>
    <message>
        <source>No update feed is configured.</source>
        <translation>Es ist kein Aktualisierungs-Feed eingerichtet.</translation>
    </message>
    <message>
        <source>The update feed must be an https address, or http on this computer.</source>
        <translation>Der Aktualisierungs-Feed muss eine https-Adresse sein oder http auf diesem Computer.</translation>
    </message>
    <message>
        <source>The update feed could not be read: %1</source>
        <translation>Der Aktualisierungs-Feed konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The update feed is not in the expected form.</source>
        <translation>Der Aktualisierungs-Feed hat nicht die erwartete Form.</translation>
    </message>
    <message>
        <source>A check for updates is already running.</source>
        <translation>Es wird bereits nach Aktualisierungen gesucht.</translation>
    </message>
    <message>
        <source>the server did not answer in time</source>
        <translation>der Server hat nicht rechtzeitig geantwortet</translation>
    </message>
    <message>
        <source>the server redirects in a loop</source>
        <translation>der Server leitet im Kreis weiter</translation>
    </message>
    <message>
        <source>the server redirects more than %1 times</source>
        <translation>der Server leitet mehr als %1-mal weiter</translation>
    </message>
</context>
<context>
    <name>UserDefaults</name>
    <message>
        <source>labmatch: %1; the defaults are used</source>
        <translation>labmatch: %1; die Standardwerte werden verwendet</translation>
    </message>
    <message>
        <source>labmatch: the stored %1 “%2” is not a finite number; %3 is used</source>
        <translation>labmatch: Der gespeicherte Wert „%2“ für %1 ist keine endliche Zahl; %3 wird verwendet</translation>
    </message>
</context>
<context>
    <name>WhiteIndices</name>
    <message>
        <source>unknown index “%1”; accepted: whiteness, tint, yellowness, yellowness-e313, yellowness-d1925</source>
        <translation>unbekannter Index „%1“; möglich: whiteness, tint, yellowness, yellowness-e313, yellowness-d1925</translation>
    </message>
</context>
</TS>
