<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AppDelegate</name>
    <message>
        <source>Pass</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The largest part of the difference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> — the document is %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The document “%1” cannot be used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for &amp;Updates…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color difference %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · row %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · averages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · sample average against reference patch %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CxF data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The choice could not be saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 compared with %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BkgndColorView</name>
    <message>
        <source>Patch %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop a ColorMunki color patch or project here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop a color patch or project here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This color lies outside what the display can show: the swatch shows the nearest color it has, and colors near it may look the same.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only a file on this computer can be dropped here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing reads the document.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text is no CxF document and no CGATS text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only CxF documents and CGATS text can be dropped here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Average of all patches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measurement Condition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a &amp;Patch…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop one document at a time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The swatch takes no document now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading the document…
Esc cancels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search patches</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChosenPreferences</name>
    <message>
        <source>labmatch: the stored %1 “%2” is not accepted; %3 is used</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ComparisonTexts</name>
    <message>
        <source>pass</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 patch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 patches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Within the tolerance of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outside the tolerance of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each sample patch against the reference patch of the same name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each sample patch against the reference color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 pass</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 fail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 unmatched</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>paired by name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>paired by order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>each against reference patch %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>each against the reference&apos;s average</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no sample patch name is a reference patch name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the reference holds several patches named %1: the first of each serves</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unmatched</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxfImport</name>
    <message>
        <source>the line is longer than 1 MiB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a quoted string is not closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” stands where a keyword should</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the table has a second BEGIN_DATA_FORMAT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BEGIN_DATA comes before the table&apos;s BEGIN_DATA_FORMAT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 without %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the data format names more fields than any table holds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the data format names no fields</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the data format names the wavelength %1 nm twice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 “%2” is not a whole number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 says %2, %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the data format names %1 fields</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the data format names %1 spectral fields</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the spectral fields start at %1 nm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the spectral fields end at %1 nm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” is not a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the last data set holds %1 of the %2 fields</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NUMBER_OF_SETS “%1” is not a whole number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NUMBER_OF_SETS says %1, the data hold %2 sets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>END_DATA_FORMAT is missing after the data format begun on line %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>END_DATA is missing after the data begun on line %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the table begun on line %1 has no BEGIN_DATA_FORMAT … END_DATA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The CGATS text holds no color fields: LAB_L, LAB_A and LAB_B; XYZ_X, XYZ_Y and XYZ_Z; or spectral fields (SPECTRAL_NM_…, SPECTRAL_PCT_…, SPECTRAL_DEC_…, SPEC_…).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>filter %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>polarization %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>backing %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has no usable CIELAB values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the XYZ values of %1 give no color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the values of %1 were not specified with %2 illuminant and %3 observer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the spectrum of %1 gives no color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no illuminant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no observer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>measured for %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The color %1 has no CIELAB values (CxF:ColorSpaceCIELab).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The color %1 has no %2 value.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 value “%2” of the color %3 is not a decimal number a 32-bit float holds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 value “%2” of the color %3 lies outside −1000 … 1000.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The color number %1 is not a color patch.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> It is left out of the average.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The document&apos;s CxF:Color holds no color patch.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the spectrum of %1 is of a light (%2), not a reflectance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the spectrum of %1 holds a value that is not a number at a wavelength</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds no spectrum of the condition %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds no spectrum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>serial %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>polarized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sphere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sphere (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(more values than can be held)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the values of %1 name no ColorSpecification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 refers to the ColorSpecification %2, which the document does not hold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds no values of the condition %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds no CIELAB values or reflectance spectrum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the CIELAB values of %1 were not specified with %2 illuminant and %3 observer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has no usable %2 value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the spectrum of %1 has no first wavelength (StartWL)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the spectrum of %1 has no wavelength increment in whole nanometres (WavelengthRange Increment)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the spectrum of %1 holds “%2”, which is not a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the spectrum of %1 holds no values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the spectrum of %1 holds %2 values where its range from %3 to %4 nm needs %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>documents of the older CxF form are read whole and may be at most %1 MiB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>project with one patch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>one patch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>project with %1 patches averaged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 patches averaged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Patch %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (patch %2 of %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CIELAB of the document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>computed from the spectrum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no such file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too many levels of symbolic links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is a folder, not a CxF document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is a FIFO, not a CxF document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is a device, not a CxF document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is not a regular file, not a CxF document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is not an XML document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>number %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The document holds no color objects.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No object of the document gives a color: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The document names no measurement condition; %1 cannot be chosen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The document holds no measurement condition %1; it holds %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Lab colors were not specified with D50 illuminant and 2° observer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Lab colors were not specified with %1 illuminant and %2 observer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1, column %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nested deeper than %1 elements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>entity expansion beyond the limit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <source>No path found for directory in domain.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileKind</name>
    <message>
        <source>a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a named pipe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a socket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IniText</name>
    <message>
        <source>it is not UTF-8 text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1 is none of a setting, a comment or a section</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Labmatch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ΔE CMC(2:1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ΔL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ΔC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ΔH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Δh (°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV table (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CGATS text (*.txt *.cgats *.it8)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color documents (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CxF documents (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CGATS text (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Sample</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference swatch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample swatch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lightness difference ΔL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chroma difference ΔC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hue difference ΔH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hue angle difference Δh in degrees</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Spectral Chart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Labmatch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Labmatch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Labmatch %1

Compares the CIELAB colors of two CxF measurements by CMC(2:1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open &amp;Reference…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open &amp;Sample…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Re&amp;cent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export Report…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export &amp;Table…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Preferences…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 vs %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The table “%1” cannot be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write the table to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutputFile</name>
    <message>
        <source>it is %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it links to %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is the input document %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is read-only (mode %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it links to a file that has no path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it links to %1, which does not exist</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PatchTable</name>
    <message>
        <source>Pair by name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pair by order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each against the reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How each sample patch finds the reference colour it is compared with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter by name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Patch comparison</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each sample patch against the reference color it pairs with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PASS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FAIL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · %2 mean %3, 95th percentile %4, largest %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> · %1 of %2 shown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No reference patch pairs with “%1”: it is not compared</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference L*a*b*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample L*a*b*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ΔL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ΔC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ΔH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Launch at Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CMC (l:c)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CIEDE2000 (kL:kC:kH)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CIE94 graphic arts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CIE94 textiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CIE76</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Difference formula:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weights:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tolerance:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Illuminant:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Observer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tolerance is the largest ΔE that still counts as a match. Colors computed from spectra use the illuminant and observer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The formula could not be saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tolerance could not be saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The choice could not be saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 tolerance:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreferencesStore</name>
    <message>
        <source>it is larger than 1 MiB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot save the preferences in %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a preference key cannot be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the preference key “%1” has an empty part</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its folder cannot be made: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its lock file %1 cannot be opened: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its lock file %1 is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its lock file %1 cannot be locked: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it could not be kept as %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>labmatch: %1 could not be kept as preferences (%2); it was moved to %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportDetailsDialog</name>
    <message>
        <source>Export Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The report&apos;s own title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Job:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Customer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Operator:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Note:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportExport</name>
    <message>
        <source>Export Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writing the report “%1”…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The report “%1” cannot be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportPdf</name>
    <message>
        <source>Ref.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ref. L*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smp. L*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ΔL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ΔC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ΔH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unmatched</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All patches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color Comparison Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Made %1 by Labmatch %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operator: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CxF data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>standard input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instrument: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measurement condition: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measured: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Created by: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PASS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FAIL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Formula %1, tolerance %2, illuminant %3, observer %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Δh (degrees)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 within the tolerance of %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ΔE mean %1, 95th percentile %2, largest %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Approval</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Approved by</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color Comparison Report: %1 – %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the PDF cannot be drawn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>standard output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write the report to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpectralChart</name>
    <message>
        <source>Show the difference, sample − reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Illuminant Spectra</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wavelength (nm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relative power S(λ)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reflectance (%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: no spectrum in the document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample − reference (%)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <source>the feed is larger than %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The link opens a page on %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Labmatch is up to date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Labmatch %1 is available (you have %2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No update feed is configured.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update feed must be an https address, or http on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update feed could not be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update feed is not in the expected form.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A check for updates is already running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server did not answer in time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server redirects in a loop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server redirects more than %1 times</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserDefaults</name>
    <message>
        <source>labmatch: %1; the defaults are used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>labmatch: the stored %1 “%2” is not a finite number; %3 is used</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
