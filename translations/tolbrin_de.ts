<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AddUrlPage</name>
    <message>
        <source>🔍  Validate URL</source>
        <translation>🔍  URL prüfen</translation>
    </message>
    <message>
        <source>🔍 Validate URL</source>
        <translation>🔍 URL prüfen</translation>
    </message>
    <message>
        <source>Add Video URLs</source>
        <translation>Video-URLs hinzufügen</translation>
    </message>
    <message>
        <source>Toggle Dark Mode</source>
        <translation>Dunkles Design umschalten</translation>
    </message>
    <message>
        <source>🎬 Download Videos Faster With Tolbrin</source>
        <translation>🎬 Mit Tolbrin Videos schneller herunterladen</translation>
    </message>
    <message>
        <source>Paste a video URL to download videos, playlists, audio, shorts, reels, and more.</source>
        <translation>Fügen Sie eine Video-URL ein, um Videos, Playlists, Audio, Shorts, Reels und mehr herunterzuladen.</translation>
    </message>
    <message>
        <source>Paste video URL here (YouTube, Vimeo, TikTok, Instagram, etc.)...</source>
        <translation>Video-URL hier einfügen (YouTube, Vimeo, TikTok, Instagram usw.)...</translation>
    </message>
    <message>
        <source>Video URL</source>
        <translation>Video-URL</translation>
    </message>
    <message>
        <source>Enter validates the URL, or adds it to the queue once its preview is shown; Ctrl+V pastes a URL here from anywhere in the window</source>
        <translation>Enter prüft die URL oder fügt sie der Warteschlange hinzu, sobald ihre Vorschau angezeigt wird; Ctrl+V fügt von überall im Fenster eine URL hier ein</translation>
    </message>
    <message>
        <source>Validating</source>
        <extracomment>The busy bar while a URL is being checked.</extracomment>
        <translation>Wird geprüft</translation>
    </message>
    <message>
        <source>⚡  Quick Add</source>
        <translation>⚡  Schnell hinzufügen</translation>
    </message>
    <message>
        <source>Add URL without validation for faster queueing</source>
        <translation>URL ohne Prüfung hinzufügen, um sie schneller einzureihen</translation>
    </message>
    <message>
        <source>Quick Add</source>
        <translation>Schnell hinzufügen</translation>
    </message>
    <message>
        <source>Check the URL and show video details before adding</source>
        <translation>URL prüfen und Videodetails vor dem Hinzufügen anzeigen</translation>
    </message>
    <message>
        <source>Validate URL</source>
        <translation>URL prüfen</translation>
    </message>
    <message>
        <source>❌  Cancel</source>
        <extracomment>Stops the validation of the URL.</extracomment>
        <translation>❌  Abbrechen</translation>
    </message>
    <message>
        <source>Cancel validation</source>
        <translation>Prüfung abbrechen</translation>
    </message>
    <message>
        <source>📋  Batch Download</source>
        <translation>📋  Stapel-Download</translation>
    </message>
    <message>
        <source>Paste or import multiple video URLs</source>
        <translation>Mehrere Video-URLs einfügen oder importieren</translation>
    </message>
    <message>
        <source>Batch Download</source>
        <translation>Stapel-Download</translation>
    </message>
    <message>
        <source>📎 Monitor Clipboard</source>
        <translation>📎 Zwischenablage überwachen</translation>
    </message>
    <message>
        <source>Automatically detect video URLs from clipboard</source>
        <translation>Video-URLs automatisch in der Zwischenablage erkennen</translation>
    </message>
    <message>
        <source>Queue Ready</source>
        <translation>Warteschlange bereit</translation>
    </message>
    <message>
        <source>Add single videos or batches</source>
        <translation>Einzelne Videos oder Stapel hinzufügen</translation>
    </message>
    <message>
        <source>Fast Validation</source>
        <translation>Schnelle Prüfung</translation>
    </message>
    <message>
        <source>Preview videos before download</source>
        <translation>Vorschau vor dem Download</translation>
    </message>
    <message>
        <source>Flexible Formats</source>
        <translation>Flexible Formate</translation>
    </message>
    <message>
        <source>Video and audio output options</source>
        <translation>Ausgabeoptionen für Video und Audio</translation>
    </message>
    <message>
        <source>📹 Video Preview</source>
        <translation>📹 Videovorschau</translation>
    </message>
    <message>
        <source>Video thumbnail</source>
        <translation>Vorschaubild des Videos</translation>
    </message>
    <message>
        <source>➕  Add to Queue</source>
        <translation>➕  Zur Warteschlange hinzufügen</translation>
    </message>
    <message>
        <source>Add to Queue</source>
        <translation>Zur Warteschlange hinzufügen</translation>
    </message>
    <message>
        <source>❌  Clear</source>
        <extracomment>Clears the preview of the validated video.</extracomment>
        <translation>❌  Leeren</translation>
    </message>
    <message>
        <source>Clear preview</source>
        <translation>Vorschau leeren</translation>
    </message>
    <message>
        <source>No video selected yet</source>
        <translation>Noch kein Video ausgewählt</translation>
    </message>
    <message>
        <source>Validate a URL to preview title, channel, duration, and thumbnail.</source>
        <translation>Prüfen Sie eine URL, um Titel, Kanal, Dauer und Vorschaubild anzuzeigen.</translation>
    </message>
    <message>
        <source>⚙️ Download Settings</source>
        <translation>⚙️ Download-Einstellungen</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>Output Folder</source>
        <translation>Ausgabeordner</translation>
    </message>
    <message>
        <source>Select download folder...</source>
        <translation>Download-Ordner auswählen...</translation>
    </message>
    <message>
        <source>📁  Browse</source>
        <extracomment>Chooses the output folder.</extracomment>
        <translation>📁  Durchsuchen</translation>
    </message>
    <message>
        <source>Browse for the output folder</source>
        <translation>Ausgabeordner auswählen</translation>
    </message>
    <message>
        <source>📂  Open</source>
        <extracomment>Opens the output folder in the file manager.</extracomment>
        <translation>📂  Öffnen</translation>
    </message>
    <message>
        <source>Open the output folder</source>
        <translation>Ausgabeordner öffnen</translation>
    </message>
    <message>
        <source>🎵 Convert to MP3 after download</source>
        <translation>🎵 Nach dem Download in MP3 konvertieren</translation>
    </message>
    <message>
        <source>More options ▸</source>
        <translation>Weitere Optionen ▸</translation>
    </message>
    <message>
        <source>More download options</source>
        <translation>Weitere Download-Optionen</translation>
    </message>
    <message>
        <source>Cookies, subtitles, SponsorBlock, embedding, the file name, a section and a rate limit for the downloads added next</source>
        <translation>Cookies, Untertitel, SponsorBlock, Einbetten, Dateiname, Abschnitt und Bandbreitenlimit für die als Nächstes hinzugefügten Downloads</translation>
    </message>
    <message>
        <source>More options ▾</source>
        <translation>Weitere Optionen ▾</translation>
    </message>
    <message>
        <source>No output folder selected</source>
        <translation>Kein Ausgabeordner ausgewählt</translation>
    </message>
    <message>
        <source>Output folder does not exist</source>
        <translation>Ausgabeordner existiert nicht</translation>
    </message>
    <message>
        <source>Error opening output folder: no file manager could open %1</source>
        <translation>Fehler beim Öffnen des Ausgabeordners: Kein Dateimanager konnte %1 öffnen</translation>
    </message>
    <message>
        <source>📁 Opened output folder</source>
        <translation>📁 Ausgabeordner geöffnet</translation>
    </message>
    <message>
        <source>Select Download Folder</source>
        <translation>Download-Ordner auswählen</translation>
    </message>
    <message>
        <source>📁 Output folder set to: %1</source>
        <translation>📁 Ausgabeordner festgelegt: %1</translation>
    </message>
    <message>
        <source>Please enter a video URL</source>
        <translation>Bitte geben Sie eine Video-URL ein</translation>
    </message>
    <message>
        <source>✅ Added to queue (no validation)</source>
        <translation>✅ Zur Warteschlange hinzugefügt (ohne Prüfung)</translation>
    </message>
    <message>
        <source>Batch URL validation is still running. Wait for it to finish or cancel it before validating one URL.</source>
        <translation>Die Stapelprüfung der URLs läuft noch. Warten Sie, bis sie abgeschlossen ist, oder brechen Sie sie ab, bevor Sie eine einzelne URL prüfen.</translation>
    </message>
    <message>
        <source>Please enter a valid URL starting with http:// or https://</source>
        <translation>Bitte geben Sie eine gültige URL ein, die mit http:// oder https:// beginnt</translation>
    </message>
    <message>
        <source>⚠️ Enter the address of a video in the URL field to test the cookies with it.</source>
        <translation>⚠️ Geben Sie die Adresse eines Videos in das URL-Feld ein, um die Cookies damit zu testen.</translation>
    </message>
    <message>
        <source>🍪 Testing the cookies with this address…</source>
        <translation>🍪 Cookies werden mit dieser Adresse getestet…</translation>
    </message>
    <message>
        <source>🍪 Testing the cookies…</source>
        <translation>🍪 Cookies werden getestet…</translation>
    </message>
    <message>
        <source>Video or Playlist</source>
        <translation>Video oder Playlist</translation>
    </message>
    <message>
        <source>This address shows a video as part of a playlist.

Download only this video, or choose from the whole playlist?</source>
        <translation>Diese Adresse zeigt ein Video als Teil einer Playlist.

Nur dieses Video herunterladen oder aus der gesamten Playlist auswählen?</translation>
    </message>
    <message>
        <source>This Video</source>
        <translation>Dieses Video</translation>
    </message>
    <message>
        <source>Download only this video</source>
        <translation>Nur dieses Video herunterladen</translation>
    </message>
    <message>
        <source>Whole Playlist</source>
        <translation>Gesamte Playlist</translation>
    </message>
    <message>
        <source>Choose from the whole playlist</source>
        <translation>Aus der gesamten Playlist auswählen</translation>
    </message>
    <message>
        <source>Each entry downloads as %1, %2, converted to MP3 into %3 (the download settings of the Add URL page).</source>
        <extracomment>%1 is a format such as MP4, %2 a quality such as 720p, %3 the download folder.</extracomment>
        <translation>Jeder Eintrag wird als %1, %2 heruntergeladen, in MP3 konvertiert und in %3 gespeichert (die Download-Einstellungen der Seite „URL hinzufügen“).</translation>
    </message>
    <message>
        <source>Each entry downloads as %1, %2 into %3 (the download settings of the Add URL page).</source>
        <translation>Jeder Eintrag wird als %1, %2 in %3 heruntergeladen (die Download-Einstellungen der Seite „URL hinzufügen“).</translation>
    </message>
    <message>
        <source>the playlist</source>
        <translation>die Playlist</translation>
    </message>
    <message numerus="yes">
        <source>📃 %n entries of &quot;%1&quot; go into the queue</source>
        <extracomment>%n counts the entries; %1 is the list&apos;s title.</extracomment>
        <translation>
            <numerusform>📃 %n Eintrag von „%1“ wird in die Warteschlange gestellt</numerusform>
            <numerusform>📃 %n Einträge von „%1“ werden in die Warteschlange gestellt</numerusform>
        </translation>
    </message>
    <message>
        <source>Playlist download cancelled</source>
        <translation>Playlist-Download abgebrochen</translation>
    </message>
    <message>
        <source>📃 Choose the entries of the playlist to download</source>
        <translation>📃 Wählen Sie die herunterzuladenden Einträge der Playlist</translation>
    </message>
    <message>
        <source>🔍 Still validating the URL, please wait.</source>
        <translation>🔍 Die URL wird noch geprüft, bitte warten.</translation>
    </message>
    <message>
        <source>📋 The clipboard holds no text to paste</source>
        <translation>📋 Die Zwischenablage enthält keinen Text zum Einfügen</translation>
    </message>
    <message>
        <source>📋 URL pasted: press Enter to validate it</source>
        <translation>📋 URL eingefügt: Drücken Sie Enter, um sie zu prüfen</translation>
    </message>
    <message>
        <source>🔍 Validating...</source>
        <translation>🔍 Wird geprüft...</translation>
    </message>
    <message>
        <source>🔍 Validating URL, please wait.</source>
        <translation>🔍 URL wird geprüft, bitte warten.</translation>
    </message>
    <message>
        <source>⚠️ URL validation failed. %1</source>
        <extracomment>%1 advises what to do about an old engine.</extracomment>
        <translation>⚠️ URL-Prüfung fehlgeschlagen. %1</translation>
    </message>
    <message>
        <source>yt-dlp Is Out of Date</source>
        <translation>yt-dlp ist veraltet</translation>
    </message>
    <message>
        <source>⚠️ URL validation failed.

%1</source>
        <translation>⚠️ URL-Prüfung fehlgeschlagen.

%1</translation>
    </message>
    <message>
        <source>⬇ Update yt-dlp</source>
        <translation>⬇ yt-dlp aktualisieren</translation>
    </message>
    <message>
        <source>Update yt-dlp</source>
        <translation>yt-dlp aktualisieren</translation>
    </message>
    <message>
        <source>Not Now</source>
        <extracomment>Leaves the engine as it is for now.</extracomment>
        <translation>Nicht jetzt</translation>
    </message>
    <message>
        <source>URL validation failed. Check internet or try Quick Add.</source>
        <translation>URL-Prüfung fehlgeschlagen. Prüfen Sie die Internetverbindung oder versuchen Sie „Schnell hinzufügen“.</translation>
    </message>
    <message>
        <source>✅ Video validated successfully!</source>
        <translation>✅ Video erfolgreich geprüft!</translation>
    </message>
    <message>
        <source>Validation cancelled</source>
        <translation>Prüfung abgebrochen</translation>
    </message>
    <message>
        <source>✅ Added to download queue!</source>
        <translation>✅ Zur Download-Warteschlange hinzugefügt!</translation>
    </message>
    <message>
        <source>Preview cleared</source>
        <translation>Vorschau geleert</translation>
    </message>
    <message numerus="yes">
        <source>📃 Listing %n playlist(s): their entries go into the queue as they are found</source>
        <translation>
            <numerusform>📃 %n Playlist wird aufgelistet: Ihre Einträge werden der Warteschlange hinzugefügt, sobald sie gefunden werden</numerusform>
            <numerusform>📃 %n Playlists werden aufgelistet: Ihre Einträge werden der Warteschlange hinzugefügt, sobald sie gefunden werden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>✅ Added %n URL(s). ⚠️ Skipped %1 duplicate/skipped URL(s).</source>
        <extracomment>%n counts the URLs added, %1 those skipped.</extracomment>
        <translation>
            <numerusform>✅ %n URL hinzugefügt. ⚠️ Übersprungen (doppelt/ausgelassen): %1.</numerusform>
            <numerusform>✅ %n URLs hinzugefügt. ⚠️ Übersprungen (doppelt/ausgelassen): %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>✅ Added %n URL(s). Downloads will start automatically.</source>
        <translation>
            <numerusform>✅ %n URL hinzugefügt. Der Download startet automatisch.</numerusform>
            <numerusform>✅ %n URLs hinzugefügt. Die Downloads starten automatisch.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>⚠️ No new URLs added. %n duplicate/skipped URL(s).</source>
        <translation>
            <numerusform>⚠️ Keine neuen URLs hinzugefügt. %n doppelte/übersprungene URL.</numerusform>
            <numerusform>⚠️ Keine neuen URLs hinzugefügt. %n doppelte/übersprungene URLs.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AddUrlView</name>
    <message>
        <source>Unknown</source>
        <extracomment>A video&apos;s duration or uploader that the site does not tell.</extracomment>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>👤 %1 • ⏱️ %2 • 👁️ %3 views</source>
        <extracomment>%1 is the uploader, %2 the duration, %3 the number of views with its digits grouped.</extracomment>
        <translation>👤 %1 • ⏱️ %2 • 👁️ %3 Aufrufe</translation>
    </message>
    <message>
        <source>👤 %1 • ⏱️ %2</source>
        <extracomment>%1 is the uploader, %2 the duration.</extracomment>
        <translation>👤 %1 • ⏱️ %2</translation>
    </message>
</context>
<context>
    <name>AppClipboard</name>
    <message>
        <source>📎 Clipboard monitoring enabled</source>
        <translation>📎 Überwachung der Zwischenablage aktiviert</translation>
    </message>
    <message>
        <source>📎 Clipboard monitoring disabled</source>
        <translation>📎 Überwachung der Zwischenablage deaktiviert</translation>
    </message>
</context>
<context>
    <name>AppDialogs</name>
    <message>
        <source>About Tolbrin</source>
        <translation>Über Tolbrin</translation>
    </message>
    <message>
        <source>Tolbrin Media Downloader &amp; Converter</source>
        <translation>Tolbrin Medien-Downloader &amp; -Konverter</translation>
    </message>
    <message>
        <source>Fast, reliable media downloading and conversion for videos, audio, playlists, shorts, reels, and more.</source>
        <translation>Schnelles, zuverlässiges Herunterladen und Konvertieren von Videos, Audio, Playlists, Shorts, Reels und mehr.</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Tolbrin combines powerful download engines, media conversion tools, queue management, history, statistics, clipboard detection, and import/export features inside one professional desktop application.</source>
        <translation>Tolbrin vereint leistungsstarke Download-Engines, Werkzeuge zur Medienkonvertierung, Warteschlangenverwaltung, Verlauf, Statistik, Erkennung der Zwischenablage sowie Import/Export in einer professionellen Desktopanwendung.</translation>
    </message>
    <message>
        <source>Core Technology</source>
        <translation>Kerntechnologie</translation>
    </message>
    <message>
        <source>• yt-dlp — downloads and metadata</source>
        <translation>• yt-dlp — Downloads und Metadaten</translation>
    </message>
    <message>
        <source>• FFmpeg — conversion and processing</source>
        <translation>• FFmpeg — Konvertierung und Verarbeitung</translation>
    </message>
    <message>
        <source>• FFprobe — media analysis</source>
        <translation>• FFprobe — Medienanalyse</translation>
    </message>
    <message>
        <source>• Deno — JavaScript challenge runtime</source>
        <translation>• Deno — Laufzeitumgebung für JavaScript-Challenges</translation>
    </message>
    <message>
        <source>• Qt — cross-platform user interface</source>
        <translation>• Qt — plattformübergreifende Benutzeroberfläche</translation>
    </message>
    <message>
        <source>Tolbrin Highlights</source>
        <translation>Tolbrin im Überblick</translation>
    </message>
    <message>
        <source>📥 Download</source>
        <translation>📥 Herunterladen</translation>
    </message>
    <message>
        <source>Videos and playlists</source>
        <translation>Videos und Playlists</translation>
    </message>
    <message>
        <source>Shorts and reels</source>
        <translation>Shorts und Reels</translation>
    </message>
    <message>
        <source>Batch and clipboard URLs</source>
        <translation>URLs als Stapel und aus der Zwischenablage</translation>
    </message>
    <message>
        <source>🎬 Convert</source>
        <translation>🎬 Konvertieren</translation>
    </message>
    <message>
        <source>Video and audio formats</source>
        <translation>Video- und Audioformate</translation>
    </message>
    <message>
        <source>Quality presets</source>
        <translation>Qualitätsvoreinstellungen</translation>
    </message>
    <message>
        <source>High-speed FFmpeg processing</source>
        <translation>Schnelle Verarbeitung mit FFmpeg</translation>
    </message>
    <message>
        <source>📊 Manage</source>
        <translation>📊 Verwalten</translation>
    </message>
    <message>
        <source>Queue and download history</source>
        <translation>Warteschlange und Download-Verlauf</translation>
    </message>
    <message>
        <source>Statistics and import/export</source>
        <translation>Statistik und Import/Export</translation>
    </message>
    <message>
        <source>Application and engine updates</source>
        <translation>Aktualisierungen für Anwendung und Engines</translation>
    </message>
    <message>
        <source>Developed and published by %1 · %2</source>
        <extracomment>%1 is the publisher&apos;s name, %2 its web address</extracomment>
        <translation>Entwickelt und veröffentlicht von %1 · %2</translation>
    </message>
    <message>
        <source>Close</source>
        <extracomment>Closes the About dialog</extracomment>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>AppNavigation</name>
    <message>
        <source>Shortcut: %1</source>
        <translation>Tastenkürzel: %1</translation>
    </message>
    <message>
        <source>ADD URL</source>
        <translation>URL HINZUFÜGEN</translation>
    </message>
    <message>
        <source>Add new videos to download</source>
        <translation>Neue Videos zum Herunterladen hinzufügen</translation>
    </message>
    <message>
        <source>Add Video URL</source>
        <translation>Video-URL hinzufügen</translation>
    </message>
    <message>
        <source>QUEUE</source>
        <translation>WARTESCHLANGE</translation>
    </message>
    <message>
        <source>Manage your download queue</source>
        <translation>Download-Warteschlange verwalten</translation>
    </message>
    <message>
        <source>Download Queue</source>
        <translation>Download-Warteschlange</translation>
    </message>
    <message>
        <source>CONVERTER</source>
        <translation>KONVERTER</translation>
    </message>
    <message>
        <source>Convert video files to MP3</source>
        <translation>Videodateien in MP3 konvertieren</translation>
    </message>
    <message>
        <source>File Converter</source>
        <translation>Dateikonverter</translation>
    </message>
    <message>
        <source>STATISTICS</source>
        <translation>STATISTIK</translation>
    </message>
    <message>
        <source>View download statistics and progress</source>
        <translation>Download-Statistik und Fortschritt anzeigen</translation>
    </message>
    <message>
        <source>Statistics &amp; Analytics</source>
        <translation>Statistik &amp; Analyse</translation>
    </message>
    <message>
        <source>DOWNLOAD HISTORY</source>
        <translation>DOWNLOAD-VERLAUF</translation>
    </message>
    <message>
        <source>View completed downloads</source>
        <translation>Abgeschlossene Downloads anzeigen</translation>
    </message>
    <message>
        <source>Download History</source>
        <translation>Download-Verlauf</translation>
    </message>
    <message>
        <source>IMPORT/EXPORT</source>
        <translation>IMPORT/EXPORT</translation>
    </message>
    <message>
        <source>Import URLs from file or export queue</source>
        <translation>URLs aus Datei importieren oder Warteschlange exportieren</translation>
    </message>
    <message>
        <source>Import/Export</source>
        <translation>Import/Export</translation>
    </message>
    <message>
        <source>⚙️  SETTINGS</source>
        <translation>⚙️  EINSTELLUNGEN</translation>
    </message>
    <message>
        <source>Settings &amp; Preferences</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>AppNotifications</name>
    <message>
        <source>Show Tolbrin</source>
        <translation>Tolbrin anzeigen</translation>
    </message>
</context>
<context>
    <name>AppSettings</name>
    <message>
        <source>Settings &amp; Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Settings sections</source>
        <translation>Einstellungsbereiche</translation>
    </message>
    <message>
        <source>🔄 Reset to Defaults</source>
        <translation>🔄 Auf Standard zurücksetzen</translation>
    </message>
    <message>
        <source>Reset to Defaults</source>
        <translation>Auf Standard zurücksetzen</translation>
    </message>
    <message>
        <source>💾 Save Settings</source>
        <translation>💾 Einstellungen speichern</translation>
    </message>
    <message>
        <source>Save Settings</source>
        <translation>Einstellungen speichern</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>⚙ General Preferences</source>
        <translation>⚙ Allgemeine Einstellungen</translation>
    </message>
    <message>
        <source>Choose where Tolbrin saves downloads and control which update checks run when the application starts.</source>
        <translation>Legen Sie fest, wo Tolbrin Downloads speichert und welche Aktualisierungsprüfungen beim Start der Anwendung laufen.</translation>
    </message>
    <message>
        <source>Download Location</source>
        <translation>Speicherort für Downloads</translation>
    </message>
    <message>
        <source>Choose the default folder where Tolbrin saves completed downloads.</source>
        <translation>Wählen Sie den Standardordner, in dem Tolbrin abgeschlossene Downloads speichert.</translation>
    </message>
    <message>
        <source>Default download directory</source>
        <translation>Standard-Download-Ordner</translation>
    </message>
    <message>
        <source>📂 Browse</source>
        <extracomment>Opens a folder chooser for the download folder</extracomment>
        <translation>📂 Durchsuchen</translation>
    </message>
    <message>
        <source>Browse for the default download directory</source>
        <translation>Standard-Download-Ordner auswählen</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Aktualisierungen</translation>
    </message>
    <message>
        <source>Application Updates</source>
        <translation>Anwendungsaktualisierungen</translation>
    </message>
    <message>
        <source>Notify you when a newer Tolbrin application version is available.</source>
        <translation>Benachrichtigt Sie, wenn eine neuere Version der Tolbrin-Anwendung verfügbar ist.</translation>
    </message>
    <message>
        <source>Check on startup</source>
        <translation>Beim Start prüfen</translation>
    </message>
    <message>
        <source>Check for application updates on startup</source>
        <translation>Beim Start auf Anwendungsaktualisierungen prüfen</translation>
    </message>
    <message>
        <source>Engine Updates</source>
        <translation>Engine-Aktualisierungen</translation>
    </message>
    <message>
        <source>Notify you when a newer Tolbrin engine package is available.</source>
        <translation>Benachrichtigt Sie, wenn ein neueres Tolbrin-Engine-Paket verfügbar ist.</translation>
    </message>
    <message>
        <source>Check for engine updates on startup</source>
        <translation>Beim Start auf Engine-Aktualisierungen prüfen</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>📥 Download Preferences</source>
        <translation>📥 Download-Einstellungen</translation>
    </message>
    <message>
        <source>Control how Tolbrin handles the download queue and choose the default format and quality for new downloads.</source>
        <translation>Legen Sie fest, wie Tolbrin die Download-Warteschlange verarbeitet, und wählen Sie Standardformat und -qualität für neue Downloads.</translation>
    </message>
    <message>
        <source>Download Behaviour</source>
        <translation>Download-Verhalten</translation>
    </message>
    <message>
        <source>Choose how many downloads Tolbrin can process at once and whether newly added items should start automatically.</source>
        <translation>Legen Sie fest, wie viele Downloads Tolbrin gleichzeitig verarbeiten kann und ob neu hinzugefügte Einträge automatisch starten.</translation>
    </message>
    <message>
        <source>Concurrent downloads</source>
        <translation>Gleichzeitige Downloads</translation>
    </message>
    <message>
        <source>Concurrent downloads:</source>
        <translation>Gleichzeitige Downloads:</translation>
    </message>
    <message>
        <source>Auto-start newly added downloads</source>
        <translation>Neu hinzugefügte Downloads automatisch starten</translation>
    </message>
    <message>
        <source>Restore unfinished downloads at start</source>
        <translation>Unfertige Downloads beim Start wiederherstellen</translation>
    </message>
    <message>
        <source>Default Download Settings</source>
        <translation>Standard-Download-Einstellungen</translation>
    </message>
    <message>
        <source>Choose the format and quality Tolbrin uses when new download items are created.</source>
        <translation>Wählen Sie Format und Qualität, die Tolbrin für neue Download-Einträge verwendet.</translation>
    </message>
    <message>
        <source>Default Format</source>
        <translation>Standardformat</translation>
    </message>
    <message>
        <source>Default Quality</source>
        <translation>Standardqualität</translation>
    </message>
    <message>
        <source>Convert downloads to MP3</source>
        <translation>Downloads in MP3 konvertieren</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Oberfläche</translation>
    </message>
    <message>
        <source>🎨 Interface Preferences</source>
        <translation>🎨 Oberflächeneinstellungen</translation>
    </message>
    <message>
        <source>Choose how Tolbrin looks, how its window behaves, and which desktop notifications are displayed.</source>
        <translation>Legen Sie fest, wie Tolbrin aussieht, wie sich das Fenster verhält und welche Desktop-Benachrichtigungen angezeigt werden.</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Darstellung</translation>
    </message>
    <message>
        <source>Choose Tolbrin&apos;s visual theme and the base font size used throughout the application.</source>
        <translation>Wählen Sie das Design von Tolbrin und die Grundschriftgröße der gesamten Anwendung.</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Design</translation>
    </message>
    <message>
        <source>Light Theme</source>
        <translation>Helles Design</translation>
    </message>
    <message>
        <source>Dark Theme</source>
        <translation>Dunkles Design</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>Schriftgröße</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>The language of Tolbrin&apos;s window; System follows the language of your desktop. It changes at the next start.</source>
        <translation>Die Sprache des Tolbrin-Fensters; „System“ folgt der Sprache Ihres Desktops. Die Änderung wird beim nächsten Start wirksam.</translation>
    </message>
    <message>
        <source>System</source>
        <extracomment>The language choice that follows the desktop&apos;s language</extracomment>
        <translation>System</translation>
    </message>
    <message>
        <source>Window and notifications</source>
        <translation>Fenster und Benachrichtigungen</translation>
    </message>
    <message>
        <source>Window Behaviour</source>
        <translation>Fensterverhalten</translation>
    </message>
    <message>
        <source>Control how Tolbrin remembers and minimizes its application window.</source>
        <translation>Legen Sie fest, wie Tolbrin sich sein Fenster merkt und es minimiert.</translation>
    </message>
    <message>
        <source>Remember window size and position</source>
        <translation>Fenstergröße und -position merken</translation>
    </message>
    <message>
        <source>Minimize to system tray</source>
        <translation>In den Infobereich minimieren</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>Choose whether Tolbrin displays a desktop notification after downloads finish.</source>
        <translation>Legen Sie fest, ob Tolbrin nach abgeschlossenen Downloads eine Desktop-Benachrichtigung anzeigt.</translation>
    </message>
    <message>
        <source>Notify when downloads complete</source>
        <translation>Benachrichtigen, wenn Downloads abgeschlossen sind</translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation>Zwischenablage</translation>
    </message>
    <message>
        <source>📋 Clipboard Preferences</source>
        <translation>📋 Einstellungen für die Zwischenablage</translation>
    </message>
    <message>
        <source>Detect supported video links copied to the clipboard and control what Tolbrin does with those links.</source>
        <translation>In die Zwischenablage kopierte unterstützte Videolinks erkennen und festlegen, was Tolbrin mit ihnen tut.</translation>
    </message>
    <message>
        <source>Clipboard switches</source>
        <translation>Schalter für die Zwischenablage</translation>
    </message>
    <message>
        <source>Clipboard Monitoring</source>
        <translation>Überwachung der Zwischenablage</translation>
    </message>
    <message>
        <source>Automatically detect supported video URLs copied to your clipboard.</source>
        <translation>Unterstützte Video-URLs, die Sie in die Zwischenablage kopieren, automatisch erkennen.</translation>
    </message>
    <message>
        <source>Enable clipboard monitoring</source>
        <translation>Überwachung der Zwischenablage aktivieren</translation>
    </message>
    <message>
        <source>Clipboard Behaviour</source>
        <translation>Verhalten der Zwischenablage</translation>
    </message>
    <message>
        <source>Choose whether detected video URLs are added directly to the download queue.</source>
        <translation>Legen Sie fest, ob erkannte Video-URLs direkt zur Download-Warteschlange hinzugefügt werden.</translation>
    </message>
    <message>
        <source>Automatically add detected URLs to queue</source>
        <translation>Erkannte URLs automatisch zur Warteschlange hinzufügen</translation>
    </message>
    <message>
        <source>Recent Clipboard Activity</source>
        <translation>Letzte Aktivität der Zwischenablage</translation>
    </message>
    <message>
        <source>Supported URLs detected while clipboard monitoring is active will appear below.</source>
        <translation>Unterstützte URLs, die bei aktiver Überwachung der Zwischenablage erkannt werden, erscheinen unten.</translation>
    </message>
    <message>
        <source>Clipboard monitoring is disabled. Enable monitoring above to see detected URLs here.</source>
        <translation>Die Überwachung der Zwischenablage ist deaktiviert. Aktivieren Sie sie oben, um erkannte URLs hier zu sehen.</translation>
    </message>
    <message>
        <source>Tools</source>
        <extracomment>A settings tab: update check, log folder, About</extracomment>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <source>🧰 Tolbrin Tools</source>
        <translation>🧰 Tolbrin-Werkzeuge</translation>
    </message>
    <message>
        <source>Check for application updates, open diagnostic logs, and view information about Tolbrin.</source>
        <translation>Auf Anwendungsaktualisierungen prüfen, Diagnoseprotokolle öffnen und Informationen über Tolbrin anzeigen.</translation>
    </message>
    <message>
        <source>Check whether a newer Tolbrin application version is available for your operating system.</source>
        <translation>Prüfen Sie, ob eine neuere Version der Tolbrin-Anwendung für Ihr Betriebssystem verfügbar ist.</translation>
    </message>
    <message>
        <source>🔄 Check for Updates</source>
        <translation>🔄 Auf Aktualisierungen prüfen</translation>
    </message>
    <message>
        <source>Diagnostics &amp; Logs</source>
        <translation>Diagnose &amp; Protokolle</translation>
    </message>
    <message>
        <source>Open the active Tolbrin log folder for troubleshooting, diagnostics, and technical support.</source>
        <translation>Öffnen Sie den aktiven Protokollordner von Tolbrin zur Fehlerbehebung, Diagnose und für den technischen Support.</translation>
    </message>
    <message>
        <source>📂 Open Log Folder</source>
        <translation>📂 Protokollordner öffnen</translation>
    </message>
    <message>
        <source>About Tolbrin</source>
        <translation>Über Tolbrin</translation>
    </message>
    <message>
        <source>View the current Tolbrin version and application information.</source>
        <translation>Aktuelle Tolbrin-Version und Anwendungsinformationen anzeigen.</translation>
    </message>
    <message>
        <source>ℹ️ About Tolbrin</source>
        <translation>ℹ️ Über Tolbrin</translation>
    </message>
    <message>
        <source>Engines</source>
        <translation>Engines</translation>
    </message>
    <message>
        <source>🛠 Tolbrin Engine Management</source>
        <translation>🛠 Verwaltung der Tolbrin-Engines</translation>
    </message>
    <message>
        <source>Check, maintain, and update the required Tolbrin media engines.</source>
        <translation>Prüfen, warten und aktualisieren Sie die benötigten Medien-Engines von Tolbrin.</translation>
    </message>
    <message>
        <source>Engine Health</source>
        <translation>Engine-Zustand</translation>
    </message>
    <message>
        <source>🛠 Engines not checked yet</source>
        <translation>🛠 Engines noch nicht geprüft</translation>
    </message>
    <message>
        <source>⚠️ python3 was not found. yt-dlp from its releases runs on python3: install python3 (Debian: apt install python3) before updating yt-dlp.</source>
        <translation>⚠️ python3 wurde nicht gefunden. yt-dlp aus seinen Releases läuft mit python3: Installieren Sie python3 (Debian: apt install python3), bevor Sie yt-dlp aktualisieren.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <extracomment>Where the engines come from: chosen by Tolbrin</extracomment>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Engine releases</source>
        <translation>Engine-Releases</translation>
    </message>
    <message>
        <source>Update manifest</source>
        <translation>Aktualisierungsmanifest</translation>
    </message>
    <message>
        <source>Engine source</source>
        <translation>Engine-Quelle</translation>
    </message>
    <message>
        <source>Automatic takes yt-dlp and Deno from their own releases unless an update manifest is configured</source>
        <translation>„Automatisch“ bezieht yt-dlp und Deno aus deren eigenen Releases, sofern kein Aktualisierungsmanifest konfiguriert ist</translation>
    </message>
    <message>
        <source>Stable</source>
        <extracomment>yt-dlp&apos;s release channel (Stable or Nightly)</extracomment>
        <translation>Stabil</translation>
    </message>
    <message>
        <source>Nightly</source>
        <translation>Nightly</translation>
    </message>
    <message>
        <source>yt-dlp release channel</source>
        <translation>Release-Kanal von yt-dlp</translation>
    </message>
    <message>
        <source>Nightly builds follow site changes within a day; stable releases come every few weeks</source>
        <translation>Nightly-Builds folgen Änderungen an Websites innerhalb eines Tages; stabile Releases erscheinen alle paar Wochen</translation>
    </message>
    <message>
        <source>Update source:</source>
        <translation>Aktualisierungsquelle:</translation>
    </message>
    <message>
        <source>yt-dlp channel:</source>
        <translation>yt-dlp-Kanal:</translation>
    </message>
    <message>
        <source>Installed Components</source>
        <translation>Installierte Komponenten</translation>
    </message>
    <message>
        <source>Downloads and metadata</source>
        <translation>Downloads und Metadaten</translation>
    </message>
    <message>
        <source>Conversion and processing</source>
        <translation>Konvertierung und Verarbeitung</translation>
    </message>
    <message>
        <source>Media analysis</source>
        <translation>Medienanalyse</translation>
    </message>
    <message>
        <source>YouTube JavaScript support</source>
        <translation>JavaScript-Unterstützung für YouTube</translation>
    </message>
    <message>
        <source>%1 version and source</source>
        <translation>Version und Quelle von %1</translation>
    </message>
    <message>
        <source>⬇ Update yt-dlp</source>
        <translation>⬇ yt-dlp aktualisieren</translation>
    </message>
    <message>
        <source>Update yt-dlp</source>
        <translation>yt-dlp aktualisieren</translation>
    </message>
    <message>
        <source>yt-dlp is out of date: download the newest one from its releases</source>
        <translation>yt-dlp ist veraltet: Laden Sie die neueste Version aus seinen Releases herunter</translation>
    </message>
    <message>
        <source>Engine Maintenance</source>
        <translation>Engine-Wartung</translation>
    </message>
    <message>
        <source>Verify the installed engines, or download the newest yt-dlp and Deno, checked against their published SHA-256 sums.</source>
        <translation>Installierte Engines prüfen oder yt-dlp und Deno neu laden, geprüft per SHA-256-Prüfsumme.</translation>
    </message>
    <message>
        <source>✅ Engine source: %1</source>
        <translation>✅ Engine-Quelle: %1</translation>
    </message>
    <message>
        <source>✅ yt-dlp channel: %1</source>
        <translation>✅ yt-dlp-Kanal: %1</translation>
    </message>
    <message>
        <source>🔍 Recheck Engines</source>
        <translation>🔍 Engines erneut prüfen</translation>
    </message>
    <message>
        <source>Recheck Engines</source>
        <translation>Engines erneut prüfen</translation>
    </message>
    <message>
        <source>⬇ Update Engines</source>
        <translation>⬇ Engines aktualisieren</translation>
    </message>
    <message>
        <source>Update Engines</source>
        <translation>Engines aktualisieren</translation>
    </message>
    <message>
        <source>↩ Restore Previous Engine</source>
        <translation>↩ Vorherige Version</translation>
    </message>
    <message>
        <source>Restore previous engine</source>
        <translation>Vorherige Engine wiederherstellen</translation>
    </message>
    <message>
        <source>Put back the yt-dlp (and Deno) that the last update replaced</source>
        <translation>yt-dlp (und Deno) wiederherstellen, wie sie vor der letzten Aktualisierung waren</translation>
    </message>
    <message>
        <source>🔧 Checking installed engines...</source>
        <translation>🔧 Installierte Engines werden geprüft...</translation>
    </message>
    <message>
        <source>Please wait while Tolbrin checks yt-dlp, FFmpeg, FFprobe, and Deno...</source>
        <translation>Bitte warten Sie, während Tolbrin yt-dlp, FFmpeg, FFprobe und Deno prüft...</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <source>⚙ Advanced Preferences</source>
        <translation>⚙ Erweiterte Einstellungen</translation>
    </message>
    <message>
        <source>Configure network reliability, diagnostic logging, and Tolbrin&apos;s local cache behaviour.</source>
        <translation>Konfigurieren Sie die Netzwerkzuverlässigkeit, die Diagnoseprotokollierung und das lokale Cache-Verhalten von Tolbrin.</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>Network Timeout</source>
        <translation>Netzwerk-Zeitlimit</translation>
    </message>
    <message>
        <source>Maximum wait for a website response. Recommended: 30 seconds.</source>
        <translation>Maximale Wartezeit auf eine Antwort der Website. Empfohlen: 30 Sekunden.</translation>
    </message>
    <message>
        <source>Network timeout in seconds</source>
        <translation>Netzwerk-Zeitlimit in Sekunden</translation>
    </message>
    <message>
        <source>Timeout:</source>
        <translation>Zeitlimit:</translation>
    </message>
    <message>
        <source>seconds</source>
        <extracomment>The unit after the network time-out</extracomment>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Retry Attempts</source>
        <translation>Wiederholungsversuche</translation>
    </message>
    <message>
        <source>Retries after a temporary network failure. Recommended: 3 attempts.</source>
        <translation>Wiederholungen nach einem vorübergehenden Netzwerkfehler. Empfohlen: 3 Versuche.</translation>
    </message>
    <message>
        <source>Retry attempts</source>
        <translation>Wiederholungsversuche</translation>
    </message>
    <message>
        <source>Attempts:</source>
        <translation>Versuche:</translation>
    </message>
    <message>
        <source>Logging and cache</source>
        <translation>Protokollierung und Cache</translation>
    </message>
    <message>
        <source>Logging &amp; Debug</source>
        <translation>Protokollierung &amp; Debugging</translation>
    </message>
    <message>
        <source>Control the technical information Tolbrin records for troubleshooting and support.</source>
        <translation>Legen Sie fest, welche technischen Informationen Tolbrin zur Fehlerbehebung und für den Support aufzeichnet.</translation>
    </message>
    <message>
        <source>Enable debug logging</source>
        <translation>Debug-Protokollierung aktivieren</translation>
    </message>
    <message>
        <source>Save logs to file</source>
        <translation>Protokolle in Datei speichern</translation>
    </message>
    <message>
        <source>Cache Management</source>
        <translation>Cache-Verwaltung</translation>
    </message>
    <message>
        <source>Store thumbnails and video details locally for faster repeated loading.</source>
        <translation>Vorschaubilder und Videodetails lokal speichern, damit sie wiederholt schneller laden.</translation>
    </message>
    <message>
        <source>Enable caching</source>
        <translation>Cache aktivieren</translation>
    </message>
    <message>
        <source>Cache retention in days</source>
        <translation>Cache-Aufbewahrung in Tagen</translation>
    </message>
    <message>
        <source>Retention:</source>
        <translation>Aufbewahrung:</translation>
    </message>
    <message>
        <source>days</source>
        <extracomment>The unit after the cache retention</extracomment>
        <translation>Tage</translation>
    </message>
    <message>
        <source>Options</source>
        <extracomment>A settings tab: the defaults of the download options and the connection</extracomment>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>🧩 Download Options and Connection</source>
        <translation>🧩 Download-Optionen und Verbindung</translation>
    </message>
    <message>
        <source>Choose the options new downloads start with, and how Tolbrin&apos;s engines reach websites.</source>
        <translation>Wählen Sie die Optionen, mit denen neue Downloads starten, und wie die Engines von Tolbrin Websites erreichen.</translation>
    </message>
    <message>
        <source>Download options and connection</source>
        <translation>Download-Optionen und Verbindung</translation>
    </message>
    <message>
        <source>Default Download Options</source>
        <translation>Standard-Download-Optionen</translation>
    </message>
    <message>
        <source>New downloads start with these choices; the Add URL page&apos;s More options changes them for the items added next.</source>
        <translation>Neue Downloads starten mit diesen Einstellungen; „Weitere Optionen“ auf der Seite „URL hinzufügen“ ändert sie für die als Nächstes hinzugefügten Einträge.</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Proxy</source>
        <translation>Proxy</translation>
    </message>
    <message>
        <source>Send every engine request (information, previews and downloads) through a proxy.</source>
        <translation>Jede Engine-Anfrage (Informationen, Vorschauen und Downloads) über einen Proxy senden.</translation>
    </message>
    <message>
        <source>Use a proxy</source>
        <translation>Proxy verwenden</translation>
    </message>
    <message>
        <source>Every engine run goes through the proxy below; a proxy that cannot be used stops the run instead of going out without it</source>
        <translation>Jeder Engine-Lauf geht über den Proxy unten; ist der Proxy nicht nutzbar, wird der Lauf abgebrochen, statt ohne Proxy fortzufahren</translation>
    </message>
    <message>
        <source>Proxy address</source>
        <translation>Proxy-Adresse</translation>
    </message>
    <message>
        <source>An http://, https://, socks5:// or socks5h:// address with a host and an optional port</source>
        <translation>Eine http://-, https://-, socks5://- oder socks5h://-Adresse mit Host und optionalem Port</translation>
    </message>
    <message>
        <source>Address:</source>
        <extracomment>The proxy&apos;s address</extracomment>
        <translation>Adresse:</translation>
    </message>
    <message>
        <source>Engine Arguments</source>
        <translation>Engine-Argumente</translation>
    </message>
    <message>
        <source>The browser name websites see, and yt-dlp options of your own for downloads.</source>
        <translation>Der Browsername, den Websites sehen, und eigene yt-dlp-Optionen für Downloads.</translation>
    </message>
    <message>
        <source>User agent</source>
        <translation>User-Agent</translation>
    </message>
    <message>
        <source>The user agent every engine run sends; empty for the engine&apos;s own</source>
        <translation>Der User-Agent, den jeder Engine-Lauf sendet; leer für den eigenen der Engine</translation>
    </message>
    <message>
        <source>Own yt-dlp arguments</source>
        <translation>Eigene yt-dlp-Argumente</translation>
    </message>
    <message>
        <source>yt-dlp options added before the URL of every download, split as a shell splits words; options that run commands or write outside the download folder are refused</source>
        <translation>yt-dlp-Optionen, die vor der URL jedes Downloads eingefügt und wie von einer Shell in Wörter aufgeteilt werden; Optionen, die Befehle ausführen oder außerhalb des Download-Ordners schreiben, werden abgelehnt</translation>
    </message>
    <message>
        <source>User agent:</source>
        <translation>User-Agent:</translation>
    </message>
    <message>
        <source>Own arguments:</source>
        <translation>Eigene Argumente:</translation>
    </message>
    <message>
        <source>⚠️ The proxy cannot be used: %1</source>
        <translation>⚠️ Der Proxy kann nicht verwendet werden: %1</translation>
    </message>
    <message>
        <source>Select Default Download Directory</source>
        <translation>Standard-Download-Ordner auswählen</translation>
    </message>
    <message>
        <source>Error opening log folder: cannot create %1</source>
        <translation>Fehler beim Öffnen des Protokollordners: %1 kann nicht erstellt werden</translation>
    </message>
    <message>
        <source>Error opening log folder: no file manager could open %1</source>
        <translation>Fehler beim Öffnen des Protokollordners: Kein Dateimanager konnte %1 öffnen</translation>
    </message>
    <message>
        <source>📁 Opened log folder</source>
        <translation>📁 Protokollordner geöffnet</translation>
    </message>
    <message>
        <source>%1 Nothing was saved.</source>
        <translation>%1 Es wurde nichts gespeichert.</translation>
    </message>
    <message>
        <source>Error saving settings: %1</source>
        <translation>Fehler beim Speichern der Einstellungen: %1</translation>
    </message>
    <message>
        <source>💾 Settings saved. The new language takes effect the next time Tolbrin starts.</source>
        <translation>💾 Einstellungen gespeichert. Die neue Sprache wird beim nächsten Start von Tolbrin wirksam.</translation>
    </message>
    <message>
        <source>💾 Settings saved successfully!</source>
        <translation>💾 Einstellungen erfolgreich gespeichert!</translation>
    </message>
    <message>
        <source>Reset Settings</source>
        <translation>Einstellungen zurücksetzen</translation>
    </message>
    <message>
        <source>Are you sure you want to reset all settings to their default values?</source>
        <translation>Möchten Sie wirklich alle Einstellungen auf die Standardwerte zurücksetzen?</translation>
    </message>
    <message>
        <source>🔄 Settings reset to defaults</source>
        <translation>🔄 Einstellungen auf Standard zurückgesetzt</translation>
    </message>
    <message>
        <source>🔍 Checking...</source>
        <translation>🔍 Wird geprüft...</translation>
    </message>
    <message>
        <source>🔄 Checking...</source>
        <translation>🔄 Wird geprüft...</translation>
    </message>
</context>
<context>
    <name>AppStatusBar</name>
    <message>
        <source>Current download speed</source>
        <translation>Aktuelle Download-Geschwindigkeit</translation>
    </message>
    <message numerus="yes">
        <source>📋 Queue: %n items</source>
        <translation>
            <numerusform>📋 Warteschlange: %n Eintrag</numerusform>
            <numerusform>📋 Warteschlange: %n Einträge</numerusform>
        </translation>
    </message>
    <message>
        <source>Queue status</source>
        <translation>Status der Warteschlange</translation>
    </message>
    <message>
        <source>🔄 Active: %1</source>
        <translation>🔄 Aktiv: %1</translation>
    </message>
    <message>
        <source>Active downloads</source>
        <translation>Aktive Downloads</translation>
    </message>
    <message>
        <source>🚀 Ready to download</source>
        <translation>🚀 Bereit zum Herunterladen</translation>
    </message>
</context>
<context>
    <name>AppTray</name>
    <message>
        <source>Show</source>
        <extracomment>The tray menu&apos;s entry that brings the window back</extracomment>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Pause All</source>
        <translation>Alle pausieren</translation>
    </message>
    <message>
        <source>Resume All</source>
        <translation>Alle fortsetzen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>No system tray is available on this desktop</source>
        <translation>Auf diesem Desktop ist kein Infobereich verfügbar</translation>
    </message>
</context>
<context>
    <name>AppUpdate</name>
    <message>
        <source>🔧 Checking installed engines...</source>
        <translation>🔧 Installierte Engines werden geprüft...</translation>
    </message>
    <message>
        <source>Please wait while Tolbrin checks yt-dlp, FFmpeg, FFprobe, and Deno...</source>
        <translation>Bitte warten Sie, während Tolbrin yt-dlp, FFmpeg, FFprobe und Deno prüft...</translation>
    </message>
    <message>
        <source>⚠️ Wait for the engine update to finish first.</source>
        <translation>⚠️ Warten Sie zuerst, bis die Engine-Aktualisierung abgeschlossen ist.</translation>
    </message>
    <message>
        <source>❌ Could not restore the previous engine: %1</source>
        <translation>❌ Die vorherige Engine konnte nicht wiederhergestellt werden: %1</translation>
    </message>
    <message>
        <source>ℹ️ There is no previous engine to restore.</source>
        <translation>ℹ️ Es gibt keine vorherige Engine zum Wiederherstellen.</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <extracomment>Joins two engine names: &quot;yt-dlp and Deno&quot;</extracomment>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>↩ Restored the previous %1; checking its version...</source>
        <translation>↩ Vorherige Version von %1 wiederhergestellt; Version wird geprüft...</translation>
    </message>
    <message>
        <source>🔄 A newer yt-dlp is available. Open Settings → Engines and click &apos;Update Engines&apos;.</source>
        <translation>🔄 Eine neuere Version von yt-dlp ist verfügbar. Öffnen Sie Einstellungen → Engines und klicken Sie auf „Engines aktualisieren“.</translation>
    </message>
    <message>
        <source>🔄 A newer yt-dlp is available (%1). Open Settings → Engines and click &apos;Update Engines&apos;.</source>
        <translation>🔄 Eine neuere Version von yt-dlp ist verfügbar (%1). Öffnen Sie Einstellungen → Engines und klicken Sie auf „Engines aktualisieren“.</translation>
    </message>
    <message>
        <source>⚠️ yt-dlp could not be updated: %1</source>
        <translation>⚠️ yt-dlp konnte nicht aktualisiert werden: %1</translation>
    </message>
    <message>
        <source>✅ yt-dlp updated to %1</source>
        <translation>✅ yt-dlp auf %1 aktualisiert</translation>
    </message>
    <message>
        <source>Cancel</source>
        <extracomment>Stops the update under way</extracomment>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Uncaught exception: %1: %2</source>
        <translation>Nicht abgefangene Ausnahme: %1: %2</translation>
    </message>
    <message>
        <source>Critical Error - %1</source>
        <translation>Kritischer Fehler - %1</translation>
    </message>
    <message>
        <source>A critical error occurred:

%1

Please check the log file for details and report this issue.</source>
        <translation>Ein kritischer Fehler ist aufgetreten:

%1

Bitte prüfen Sie die Protokolldatei auf Details und melden Sie dieses Problem.</translation>
    </message>
    <message>
        <source>💥 CRITICAL ERROR: %1</source>
        <translation>💥 KRITISCHER FEHLER: %1</translation>
    </message>
    <message>
        <source>💥 A critical error occurred during startup:

%1

📋 Please check the log file for more details.
🐛 If this persists, please report this issue.</source>
        <translation>💥 Beim Start ist ein kritischer Fehler aufgetreten:

%1

📋 Weitere Details finden Sie in der Protokolldatei.
🐛 Wenn das Problem weiterhin besteht, melden Sie es bitte.</translation>
    </message>
</context>
<context>
    <name>BatchDownloadDialog</name>
    <message>
        <source>Batch Download</source>
        <translation>Stapel-Download</translation>
    </message>
    <message>
        <source>📥 Batch Download</source>
        <translation>📥 Stapel-Download</translation>
    </message>
    <message>
        <source>&lt;b&gt;Supported Sites&lt;/b&gt;&lt;br&gt;YouTube, Instagram, TikTok, Facebook, Vimeo&lt;br&gt;Spotify, X, Twitch, SoundCloud, Dailymotion&lt;br&gt;and hundreds more sites supported by yt-dlp.&lt;br&gt;&lt;br&gt;&lt;b&gt;Batch Limit:&lt;/b&gt; Maximum 100 URLs per batch.&lt;br&gt;For larger imports use: &lt;b&gt;Import / Export → Import URLs File&lt;/b&gt;</source>
        <translation>&lt;b&gt;Unterstützte Websites&lt;/b&gt;&lt;br&gt;YouTube, Instagram, TikTok, Facebook, Vimeo&lt;br&gt;Spotify, X, Twitch, SoundCloud, Dailymotion&lt;br&gt;und Hunderte weitere von yt-dlp unterstützte Websites.&lt;br&gt;&lt;br&gt;&lt;b&gt;Stapellimit:&lt;/b&gt; Maximal 100 URLs pro Stapel.&lt;br&gt;Für größere Importe verwenden Sie: &lt;b&gt;Import/Export → URL-Datei importieren&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Video URLs</source>
        <translation>Video-URLs</translation>
    </message>
    <message>
        <source>Paste video URLs, one per line</source>
        <translation>Video-URLs einfügen, eine pro Zeile</translation>
    </message>
    <message>
        <source>Paste video URLs here, one per line...

Example:
%1</source>
        <extracomment>%1 is a list of example addresses, one a line.</extracomment>
        <translation>Video-URLs hier einfügen, eine pro Zeile...

Beispiel:
%1</translation>
    </message>
    <message>
        <source>🔍 Validate URLs</source>
        <translation>🔍 URLs prüfen</translation>
    </message>
    <message>
        <source>Validate URLs</source>
        <translation>URLs prüfen</translation>
    </message>
    <message>
        <source>➕ Add to Queue</source>
        <translation>➕ Zur Warteschlange hinzufügen</translation>
    </message>
    <message>
        <source>Add to Queue</source>
        <translation>Zur Warteschlange hinzufügen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <extracomment>Closes the batch dialog without adding anything.</extracomment>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>🔍 Validating URLs...</source>
        <translation>🔍 URLs werden geprüft...</translation>
    </message>
    <message>
        <source>❌ No valid video URLs found</source>
        <translation>❌ Keine gültigen Video-URLs gefunden</translation>
    </message>
    <message>
        <source>Tolbrin Batch Limit</source>
        <translation>Tolbrin-Stapellimit</translation>
    </message>
    <message>
        <source>🔍 Validating URL %1/%2...</source>
        <translation>🔍 URL %1/%2 wird geprüft...</translation>
    </message>
    <message>
        <source>URL Validation Results</source>
        <translation>Ergebnisse der URL-Prüfung</translation>
    </message>
</context>
<context>
    <name>BatchUrls</name>
    <message>
        <source>📹 Video URLs (%1 / %2)</source>
        <extracomment>The count of addresses picked out of the text, and the most a batch takes.</extracomment>
        <translation>📹 Video-URLs (%1 / %2)</translation>
    </message>
    <message>
        <source>📝 Paste video URLs above to get started — 0 / %1</source>
        <translation>📝 Fügen Sie oben Video-URLs ein, um zu beginnen — 0 / %1</translation>
    </message>
    <message>
        <source>⚠️ No clean video URLs detected yet</source>
        <translation>⚠️ Noch keine gültigen Video-URLs erkannt</translation>
    </message>
    <message numerus="yes">
        <source>⚠️ %n URLs detected. Only the first %1 will be used.</source>
        <translation>
            <numerusform>⚠️ %n URL erkannt. Nur die ersten %1 werden verwendet.</numerusform>
            <numerusform>⚠️ %n URLs erkannt. Nur die ersten %1 werden verwendet.</numerusform>
        </translation>
    </message>
    <message>
        <source>📝 1 video URL ready to validate — 1 / %1</source>
        <translation>📝 1 Video-URL zum Prüfen bereit — 1 / %1</translation>
    </message>
    <message numerus="yes">
        <source>📝 %n video URLs ready to validate — %n / %1</source>
        <translation>
            <numerusform>📝 %n Video-URL zum Prüfen bereit — %n / %1</numerusform>
            <numerusform>📝 %n Video-URLs zum Prüfen bereit — %n / %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>You entered %n URLs.

Tolbrin allows a maximum of %1 URLs per batch download.

Only the first %1 URLs will be used.

For larger imports use:
Import / Export → Import URLs File</source>
        <extracomment>%1 is the most a batch takes.</extracomment>
        <translation>
            <numerusform>Sie haben %n URL eingegeben.

Tolbrin erlaubt maximal %1 URLs pro Stapel-Download.

Nur die ersten %1 URLs werden verwendet.

Für größere Importe verwenden Sie:
Import / Export → URL-Datei importieren</numerusform>
            <numerusform>Sie haben %n URLs eingegeben.

Tolbrin erlaubt maximal %1 URLs pro Stapel-Download.

Nur die ersten %1 URLs werden verwendet.

Für größere Importe verwenden Sie:
Import / Export → URL-Datei importieren</numerusform>
        </translation>
    </message>
    <message>
        <source>URL %1: %2</source>
        <extracomment>%1 is the address&apos;s place in the pasted list, counted from 1; %2 its beginning.</extracomment>
        <translation>URL %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>✅ All %n video URL(s) validated successfully</source>
        <translation>
            <numerusform>✅ %n Video-URL erfolgreich geprüft</numerusform>
            <numerusform>✅ Alle %n Video-URLs erfolgreich geprüft</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>✅ %n valid URL(s), %1 invalid URL(s) ignored</source>
        <extracomment>%n counts the valid addresses, %1 the invalid ones.</extracomment>
        <translation>
            <numerusform>✅ %n gültige URL, %1 ungültige ignoriert</numerusform>
            <numerusform>✅ %n gültige URLs, %1 ungültige ignoriert</numerusform>
        </translation>
    </message>
    <message>
        <source>Invalid URLs:</source>
        <translation>Ungültige URLs:</translation>
    </message>
    <message numerus="yes">
        <source>... and %n more</source>
        <translation>
            <numerusform>... und %n weitere</numerusform>
            <numerusform>... und %n weitere</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>With URLs, hands them to the running Tolbrin, or starts one with them queued. Without, shows the running Tolbrin or starts it.</source>
        <translation>Mit URLs: übergibt sie an das laufende Tolbrin oder startet Tolbrin mit ihnen in der Warteschlange. Ohne: zeigt das laufende Tolbrin an oder startet es.</translation>
    </message>
    <message>
        <source>Shows this help and exits.</source>
        <translation>Zeigt diese Hilfe an und beendet das Programm.</translation>
    </message>
    <message>
        <source>Shows the version and exits.</source>
        <translation>Zeigt die Version an und beendet das Programm.</translation>
    </message>
    <message>
        <source>Web addresses (http or https) to download.</source>
        <translation>Webadressen (http oder https) zum Herunterladen.</translation>
    </message>
    <message>
        <source>Try &apos;tolbrin --help&apos; for more information.</source>
        <translation>Weitere Informationen erhalten Sie mit &apos;tolbrin --help&apos;.</translation>
    </message>
    <message>
        <source>Usage: tolbrin [options] [URL...]</source>
        <translation>Aufruf: tolbrin [Optionen] [URL...]</translation>
    </message>
</context>
<context>
    <name>CompletionNotices</name>
    <message>
        <source>Unknown Video</source>
        <translation>Unbekanntes Video</translation>
    </message>
    <message numerus="yes">
        <source>%n download finished</source>
        <translation>
            <numerusform>%n Download abgeschlossen</numerusform>
            <numerusform>%n Downloads abgeschlossen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n downloads finished</source>
        <translation>
            <numerusform>%n Download abgeschlossen</numerusform>
            <numerusform>%n Downloads abgeschlossen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n download failed</source>
        <translation>
            <numerusform>%n Download fehlgeschlagen</numerusform>
            <numerusform>%n Downloads fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n downloads failed</source>
        <translation>
            <numerusform>%n Download fehlgeschlagen</numerusform>
            <numerusform>%n Downloads fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message>
        <source>Download finished</source>
        <translation>Download abgeschlossen</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Download fehlgeschlagen</translation>
    </message>
    <message numerus="yes">
        <source>%1, %n failed</source>
        <extracomment>%1 is how many downloads finished (&quot;3 downloads finished&quot;), %n how many failed</extracomment>
        <translation>
            <numerusform>%1, %n fehlgeschlagen</numerusform>
            <numerusform>%1, %n fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <extracomment>After the first titles of a notice: how many downloads it does not list</extracomment>
        <translation>
            <numerusform>und %n weiterer</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ConvertFormat</name>
    <message>
        <source>⛔  Cancel Conversion</source>
        <translation>⛔  Konvertierung abbrechen</translation>
    </message>
    <message>
        <source>📂 Add Folder</source>
        <translation>📂 Ordner hinzufügen</translation>
    </message>
    <message>
        <source>File Converter</source>
        <translation>Dateikonverter</translation>
    </message>
    <message>
        <source>🎵 File Converter</source>
        <translation>🎵 Dateikonverter</translation>
    </message>
    <message>
        <source>Select Media Files</source>
        <translation>Mediendateien auswählen</translation>
    </message>
    <message>
        <source>📁 Select Media Files</source>
        <translation>📁 Mediendateien auswählen</translation>
    </message>
    <message>
        <source>📁 Add Files</source>
        <translation>📁 Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Ordner hinzufügen</translation>
    </message>
    <message>
        <source>🗑️ Clear All</source>
        <extracomment>Empties the converter&apos;s list of files</extracomment>
        <translation>🗑️ Alle entfernen</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alle entfernen</translation>
    </message>
    <message>
        <source>Files to convert</source>
        <translation>Zu konvertierende Dateien</translation>
    </message>
    <message>
        <source>📂 No media files selected yet
Add video or audio files to begin conversion.</source>
        <translation>📂 Noch keine Mediendateien ausgewählt
Fügen Sie Video- oder Audiodateien hinzu, um mit der Konvertierung zu beginnen.</translation>
    </message>
    <message>
        <source>Conversion Settings</source>
        <translation>Konvertierungseinstellungen</translation>
    </message>
    <message>
        <source>⚙️ Conversion Settings</source>
        <translation>⚙️ Konvertierungseinstellungen</translation>
    </message>
    <message>
        <source>Output Format</source>
        <translation>Ausgabeformat</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>Output Folder</source>
        <translation>Ausgabeordner</translation>
    </message>
    <message>
        <source>Select the folder where converted files will be saved...</source>
        <translation>Wählen Sie den Ordner, in dem die konvertierten Dateien gespeichert werden...</translation>
    </message>
    <message>
        <source>📂 Browse</source>
        <translation>📂 Durchsuchen</translation>
    </message>
    <message>
        <source>Browse for the output folder</source>
        <translation>Ausgabeordner auswählen</translation>
    </message>
    <message>
        <source>📁 Open</source>
        <extracomment>Opens the output folder in the file manager</extracomment>
        <translation>📁 Öffnen</translation>
    </message>
    <message>
        <source>Open the output folder</source>
        <translation>Ausgabeordner öffnen</translation>
    </message>
    <message>
        <source>🎬 Keep original files</source>
        <translation>🎬 Originaldateien behalten</translation>
    </message>
    <message>
        <source>Keep original files</source>
        <translation>Originaldateien behalten</translation>
    </message>
    <message>
        <source>🔄 Overwrite existing files</source>
        <translation>🔄 Vorhandene Dateien überschreiben</translation>
    </message>
    <message>
        <source>Overwrite existing files</source>
        <translation>Vorhandene Dateien überschreiben</translation>
    </message>
    <message>
        <source>Conversion Progress</source>
        <translation>Konvertierungsfortschritt</translation>
    </message>
    <message>
        <source>🔄 Conversion Progress</source>
        <translation>🔄 Konvertierungsfortschritt</translation>
    </message>
    <message>
        <source>Conversion progress</source>
        <translation>Konvertierungsfortschritt</translation>
    </message>
    <message>
        <source>Ready to convert</source>
        <translation>Bereit zum Konvertieren</translation>
    </message>
    <message>
        <source>🎵 Start Conversion</source>
        <translation>🎵 Konvertierung starten</translation>
    </message>
    <message>
        <source>Start Conversion</source>
        <translation>Konvertierung starten</translation>
    </message>
    <message>
        <source>Cancel Conversion</source>
        <translation>Konvertierung abbrechen</translation>
    </message>
    <message>
        <source>Stop the current conversion without closing the app</source>
        <translation>Laufende Konvertierung abbrechen, ohne das Programm zu schließen</translation>
    </message>
    <message>
        <source>Remove</source>
        <extracomment>Takes one file off the converter&apos;s list</extracomment>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove file from conversion list</source>
        <translation>Datei aus der Konvertierungsliste entfernen</translation>
    </message>
    <message>
        <source>Unknown file</source>
        <translation>Unbekannte Datei</translation>
    </message>
    <message>
        <source>Size: %1   •   Status: %2</source>
        <translation>Größe: %1   •   Status: %2</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <extracomment>The accessible name of a file&apos;s Remove button; %1 is the file&apos;s name</extracomment>
        <translation>%1 entfernen</translation>
    </message>
    <message numerus="yes">
        <source>📁 Added %n file(s) for conversion</source>
        <translation>
            <numerusform>📁 %n Datei zur Konvertierung hinzugefügt</numerusform>
            <numerusform>📁 %n Dateien zur Konvertierung hinzugefügt</numerusform>
        </translation>
    </message>
    <message>
        <source>These files are already in the Converter list.</source>
        <translation>Diese Dateien sind bereits in der Konverterliste.</translation>
    </message>
    <message>
        <source>Select Folder with Media Files</source>
        <translation>Ordner mit Mediendateien auswählen</translation>
    </message>
    <message>
        <source>A media-folder scan is already running.</source>
        <translation>Es wird bereits ein Medienordner durchsucht.</translation>
    </message>
    <message>
        <source>🔎 Scanning...</source>
        <translation>🔎 Wird durchsucht...</translation>
    </message>
    <message>
        <source>🔎 Scanning the selected folder for media files...</source>
        <translation>🔎 Der ausgewählte Ordner wird nach Mediendateien durchsucht...</translation>
    </message>
    <message numerus="yes">
        <source>📂 Added %n media file(s) from folder
📁 Output folder set to: %1</source>
        <translation>
            <numerusform>📂 %n Mediendatei aus dem Ordner hinzugefügt
📁 Ausgabeordner festgelegt: %1</numerusform>
            <numerusform>📂 %n Mediendateien aus dem Ordner hinzugefügt
📁 Ausgabeordner festgelegt: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>All supported media files from this folder are already in the Converter list.</source>
        <translation>Alle unterstützten Mediendateien aus diesem Ordner sind bereits in der Konverterliste.</translation>
    </message>
    <message>
        <source>No supported media files were found in the selected folder.</source>
        <translation>Im ausgewählten Ordner wurden keine unterstützten Mediendateien gefunden.</translation>
    </message>
    <message>
        <source>Error scanning folder: %1</source>
        <translation>Fehler beim Durchsuchen des Ordners: %1</translation>
    </message>
    <message>
        <source>No files to clear</source>
        <translation>Keine Dateien zum Entfernen</translation>
    </message>
    <message>
        <source>🗑️ Cleared all files from converter</source>
        <translation>🗑️ Alle Dateien aus dem Konverter entfernt</translation>
    </message>
    <message>
        <source>🗑️ Removed %1</source>
        <translation>🗑️ %1 entfernt</translation>
    </message>
    <message>
        <source>Select Output Folder for Converted Files</source>
        <translation>Ausgabeordner für konvertierte Dateien auswählen</translation>
    </message>
    <message>
        <source>📁 Output folder set to: %1</source>
        <translation>📁 Ausgabeordner festgelegt: %1</translation>
    </message>
    <message>
        <source>No converter output folder selected</source>
        <translation>Kein Ausgabeordner für den Konverter ausgewählt</translation>
    </message>
    <message>
        <source>Converter output folder does not exist</source>
        <translation>Der Ausgabeordner des Konverters existiert nicht</translation>
    </message>
    <message>
        <source>Error opening converter output folder: no file manager could open %1</source>
        <translation>Fehler beim Öffnen des Ausgabeordners des Konverters: Kein Dateimanager konnte %1 öffnen</translation>
    </message>
    <message>
        <source>📁 Opened converter output folder</source>
        <translation>📁 Ausgabeordner des Konverters geöffnet</translation>
    </message>
    <message>
        <source>No files selected for conversion</source>
        <translation>Keine Dateien zur Konvertierung ausgewählt</translation>
    </message>
    <message>
        <source>The previous conversion is still ending. Please wait a moment and start again.</source>
        <translation>Die vorherige Konvertierung wird noch beendet. Bitte warten Sie einen Moment und starten Sie dann erneut.</translation>
    </message>
    <message>
        <source>Please select an output folder for converted files</source>
        <translation>Bitte wählen Sie einen Ausgabeordner für die konvertierten Dateien</translation>
    </message>
    <message>
        <source>Cannot create output folder: %1</source>
        <translation>Ausgabeordner kann nicht erstellt werden: %1</translation>
    </message>
    <message>
        <source>Cannot write to output folder: %1</source>
        <translation>In den Ausgabeordner kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>📁 Converting files to: %1</source>
        <translation>📁 Dateien werden konvertiert nach: %1</translation>
    </message>
    <message>
        <source>🔄 Preparing conversion...</source>
        <translation>🔄 Konvertierung wird vorbereitet...</translation>
    </message>
    <message>
        <source>🎵 Starting file conversion...</source>
        <translation>🎵 Dateikonvertierung wird gestartet...</translation>
    </message>
    <message>
        <source>Preparing conversion...</source>
        <translation>Konvertierung wird vorbereitet...</translation>
    </message>
    <message>
        <source>🔄 Converting file %1 of %2... %3%</source>
        <translation>🔄 Datei %1 von %2 wird konvertiert... %3%</translation>
    </message>
    <message>
        <source>✅ Converted: %1</source>
        <translation>✅ Konvertiert: %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>A file&apos;s name, then what went wrong with its conversion</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Fehler: %1</translation>
    </message>
    <message>
        <source>Conversion error: %1</source>
        <translation>Konvertierungsfehler: %1</translation>
    </message>
    <message>
        <source>⛔ Conversion cancelled</source>
        <translation>⛔ Konvertierung abgebrochen</translation>
    </message>
    <message>
        <source>⛔ Conversion cancelled safely</source>
        <translation>⛔ Konvertierung sicher abgebrochen</translation>
    </message>
    <message>
        <source>Conversion finished: %1 converted, %2 skipped, %3 failed</source>
        <translation>Konvertierung abgeschlossen: %1 konvertiert, %2 übersprungen, %3 fehlgeschlagen</translation>
    </message>
    <message>
        <source>Failed</source>
        <extracomment>A file&apos;s status in the converter&apos;s list</extracomment>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Skipped (output exists)</source>
        <extracomment>A file&apos;s status in the converter&apos;s list</extracomment>
        <translation>Übersprungen (Ausgabe vorhanden)</translation>
    </message>
    <message numerus="yes">
        <source>🎉 %n file(s) converted successfully</source>
        <translation>
            <numerusform>🎉 %n Datei erfolgreich konvertiert</numerusform>
            <numerusform>🎉 %n Dateien erfolgreich konvertiert</numerusform>
        </translation>
    </message>
    <message>
        <source>⚠️ Output file already exists. Choose another folder, rename the file, or enable overwrite.</source>
        <translation>⚠️ Die Ausgabedatei existiert bereits. Wählen Sie einen anderen Ordner, benennen Sie die Datei um oder aktivieren Sie das Überschreiben.</translation>
    </message>
    <message numerus="yes">
        <source>⚠️ Conversion finished with %n failed file(s)</source>
        <translation>
            <numerusform>⚠️ Konvertierung abgeschlossen, %n Datei fehlgeschlagen</numerusform>
            <numerusform>⚠️ Konvertierung abgeschlossen, %n Dateien fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message>
        <source>⛔ Cancelling conversion — please wait...</source>
        <translation>⛔ Konvertierung wird abgebrochen — bitte warten...</translation>
    </message>
    <message>
        <source>⛔  Cancelling...</source>
        <translation>⛔  Wird abgebrochen...</translation>
    </message>
    <message>
        <source>⛔ Cancelling conversion...</source>
        <translation>⛔ Konvertierung wird abgebrochen...</translation>
    </message>
</context>
<context>
    <name>ConverterFolderScanWorker</name>
    <message>
        <source>The folder does not exist: %1</source>
        <translation>Der Ordner existiert nicht: %1</translation>
    </message>
    <message>
        <source>The folder cannot be read: %1</source>
        <translation>Der Ordner kann nicht gelesen werden: %1</translation>
    </message>
</context>
<context>
    <name>ConverterView</name>
    <message>
        <source>Supported Media Files (%1);;All Files (*)</source>
        <extracomment>The file types of the Add Files dialog; %1 lists the patterns, &quot;;;&quot; separates the entries</extracomment>
        <translation>Unterstützte Mediendateien (%1);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Unknown</source>
        <extracomment>A listed file&apos;s size when it cannot be read</extracomment>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Ready</source>
        <extracomment>A listed file&apos;s status before it is converted</extracomment>
        <translation>Bereit</translation>
    </message>
</context>
<context>
    <name>DownloadChoices</name>
    <message>
        <source>%1 (Audio)</source>
        <extracomment>A choice of the download format; %1 is a format such as MP4 or MP3.</extracomment>
        <translation>%1 (Audio)</translation>
    </message>
    <message>
        <source>%1 (Video)</source>
        <extracomment>A choice of the download format; %1 is a format such as MP4 or MP3.</extracomment>
        <translation>%1 (Video)</translation>
    </message>
</context>
<context>
    <name>DownloadItemWidget</name>
    <message>
        <source>Queue position</source>
        <translation>Position in der Warteschlange</translation>
    </message>
    <message>
        <source>Thumbnail</source>
        <extracomment>The video&apos;s picture on a queue card</extracomment>
        <translation>Vorschaubild</translation>
    </message>
    <message>
        <source>Download %1</source>
        <extracomment>%1: the download&apos;s id</extracomment>
        <translation>Download %1</translation>
    </message>
    <message>
        <source>Delete removes this download from the queue</source>
        <translation>Delete entfernt diesen Download aus der Warteschlange</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen...</translation>
    </message>
    <message>
        <source>Waiting</source>
        <extracomment>A download&apos;s status</extracomment>
        <translation>Wartet</translation>
    </message>
    <message>
        <source>Download progress</source>
        <translation>Download-Fortschritt</translation>
    </message>
    <message>
        <source>Pause Download</source>
        <translation>Download pausieren</translation>
    </message>
    <message>
        <source>Cancel Download</source>
        <translation>Download abbrechen</translation>
    </message>
    <message>
        <source>Move Up in Queue</source>
        <translation>Nach oben verschieben</translation>
    </message>
    <message>
        <source>Move Down in Queue</source>
        <translation>Nach unten verschieben</translation>
    </message>
    <message>
        <source>Open Download Folder</source>
        <translation>Download-Ordner öffnen</translation>
    </message>
    <message>
        <source>Retry Download</source>
        <translation>Download wiederholen</translation>
    </message>
    <message>
        <source>Remove from Queue</source>
        <translation>Aus der Warteschlange entfernen</translation>
    </message>
    <message>
        <source>Update yt-dlp</source>
        <translation>yt-dlp aktualisieren</translation>
    </message>
    <message>
        <source>📁 -- MB</source>
        <translation>📁 -- MB</translation>
    </message>
    <message>
        <source>Start Download</source>
        <translation>Download starten</translation>
    </message>
    <message>
        <source>Resume Download</source>
        <translation>Download fortsetzen</translation>
    </message>
    <message>
        <source>✅ Complete</source>
        <extracomment>Drawn over a finished download&apos;s progress bar</extracomment>
        <translation>✅ Abgeschlossen</translation>
    </message>
    <message>
        <source>🍪 Use a cookies file…</source>
        <translation>🍪 Cookie-Datei verwenden…</translation>
    </message>
    <message>
        <source>Retry this download with the cookies of your signed-in browser, from a cookies.txt file exported from it</source>
        <translation>Diesen Download mit den Cookies Ihres angemeldeten Browsers wiederholen, aus einer von ihm exportierten cookies.txt-Datei</translation>
    </message>
    <message>
        <source>🍪 Use cookies from %1</source>
        <extracomment>%1: a browser, as &quot;Firefox&quot;</extracomment>
        <translation>🍪 Cookies von %1 verwenden</translation>
    </message>
    <message>
        <source>Retry this download with the cookies of your signed-in browser (%1)</source>
        <extracomment>%1: a browser, as &quot;Firefox&quot;</extracomment>
        <translation>Diesen Download mit den Cookies Ihres angemeldeten Browsers (%1) wiederholen</translation>
    </message>
</context>
<context>
    <name>DownloadOptions</name>
    <message>
        <source>The proxy address is empty.</source>
        <translation>Die Proxy-Adresse ist leer.</translation>
    </message>
    <message>
        <source>The proxy must be an http://, https:// or socks5:// address.</source>
        <translation>Der Proxy muss eine http://-, https://- oder socks5://-Adresse sein.</translation>
    </message>
    <message>
        <source>The proxy address has no host.</source>
        <translation>Die Proxy-Adresse enthält keinen Host.</translation>
    </message>
    <message>
        <source>The proxy address must end after its host and port.</source>
        <translation>Die Proxy-Adresse muss nach Host und Port enden.</translation>
    </message>
    <message>
        <source>The proxy address must not contain blanks.</source>
        <translation>Die Proxy-Adresse darf keine Leerzeichen enthalten.</translation>
    </message>
    <message>
        <source>The proxy cannot be used: %1</source>
        <extracomment>%1: why, as &quot;The proxy address has no host.&quot;</extracomment>
        <translation>Der Proxy kann nicht verwendet werden: %1</translation>
    </message>
    <message>
        <source>The start time &quot;%1&quot; is not a time such as 90, 1:30 or 1:02:03.</source>
        <translation>Die Startzeit „%1“ ist keine Zeitangabe wie 90, 1:30 oder 1:02:03.</translation>
    </message>
    <message>
        <source>The end time &quot;%1&quot; is not a time such as 90, 1:30 or 1:02:03.</source>
        <translation>Die Endzeit „%1“ ist keine Zeitangabe wie 90, 1:30 oder 1:02:03.</translation>
    </message>
    <message>
        <source>The end time must come after the start time.</source>
        <translation>Die Endzeit muss nach der Startzeit liegen.</translation>
    </message>
    <message>
        <source>The start time lies beyond the video&apos;s end.</source>
        <translation>Die Startzeit liegt nach dem Ende des Videos.</translation>
    </message>
    <message>
        <source>The end time lies beyond the video&apos;s end.</source>
        <translation>Die Endzeit liegt nach dem Ende des Videos.</translation>
    </message>
    <message>
        <source>The text ends with a backslash.</source>
        <translation>Der Text endet mit einem Backslash.</translation>
    </message>
    <message>
        <source>A single quote is not closed.</source>
        <translation>Ein einfaches Anführungszeichen ist nicht geschlossen.</translation>
    </message>
    <message>
        <source>A double quote is not closed.</source>
        <translation>Ein doppeltes Anführungszeichen ist nicht geschlossen.</translation>
    </message>
    <message>
        <source>The file name template is empty.</source>
        <translation>Die Dateinamenvorlage ist leer.</translation>
    </message>
    <message>
        <source>The file name template has a &quot;%&quot; that is not a field such as %(title)s.</source>
        <translation>Die Dateinamenvorlage enthält ein „%“, das kein Feld wie %(title)s ist.</translation>
    </message>
    <message>
        <source>The file name template names no field such as %(title)s.</source>
        <translation>Die Dateinamenvorlage enthält kein Feld wie %(title)s.</translation>
    </message>
    <message>
        <source>The chosen cookies file cannot be read.</source>
        <translation>Die gewählte Cookie-Datei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Your own yt-dlp arguments cannot be read: %1</source>
        <extracomment>%1: why, as &quot;A single quote is not closed.&quot;</extracomment>
        <translation>Ihre eigenen yt-dlp-Argumente können nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>These yt-dlp options are not allowed in your own arguments, because they run commands or write outside the download folder: %1</source>
        <extracomment>%1: the options as the user wrote them, as &quot;--exec, -o&quot;</extracomment>
        <translation>Diese yt-dlp-Optionen sind in eigenen Argumenten nicht erlaubt, da sie Befehle ausführen oder außerhalb des Download-Ordners schreiben: %1</translation>
    </message>
</context>
<context>
    <name>DownloadOptionsWidget</name>
    <message>
        <source>Cookies</source>
        <translation>Cookies</translation>
    </message>
    <message>
        <source>Cookies let the engine download what needs a signed-in browser (sign-in, members-only, age and bot checks)</source>
        <translation>Mit Cookies kann die Engine herunterladen, was einen angemeldeten Browser erfordert (Anmeldung, nur für Mitglieder, Alters- und Bot-Prüfungen)</translation>
    </message>
    <message>
        <source>None</source>
        <extracomment>No cookies for the download.</extracomment>
        <translation>Keine</translation>
    </message>
    <message>
        <source>From %1</source>
        <translation>Aus %1</translation>
    </message>
    <message>
        <source>From a cookies.txt file</source>
        <translation>Aus einer cookies.txt-Datei</translation>
    </message>
    <message>
        <source>Cookies file</source>
        <translation>Cookie-Datei</translation>
    </message>
    <message>
        <source>A cookies.txt file in the Netscape format, exported from a browser; it is read by the engine, never copied</source>
        <translation>Eine aus einem Browser exportierte cookies.txt-Datei im Netscape-Format; die Engine liest sie, kopiert sie aber nie</translation>
    </message>
    <message>
        <source>Browse...</source>
        <extracomment>Chooses a cookies file.</extracomment>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Choose a cookies file</source>
        <translation>Cookie-Datei auswählen</translation>
    </message>
    <message>
        <source>Choose the cookies.txt file</source>
        <translation>cookies.txt-Datei auswählen</translation>
    </message>
    <message>
        <source>Choose a Cookies File</source>
        <translation>Cookie-Datei auswählen</translation>
    </message>
    <message>
        <source>Cookies (*.txt);;All (*)</source>
        <translation>Cookies (*.txt);;Alle (*)</translation>
    </message>
    <message>
        <source>Test cookies</source>
        <translation>Cookies testen</translation>
    </message>
    <message>
        <source>Ask the engine for the video in the URL field with these cookies and tell whether it worked</source>
        <translation>Die Engine mit diesen Cookies nach dem Video im URL-Feld fragen und melden, ob es funktioniert hat</translation>
    </message>
    <message>
        <source>Cookies:</source>
        <translation>Cookies:</translation>
    </message>
    <message>
        <source>Subtitle languages</source>
        <translation>Untertitelsprachen</translation>
    </message>
    <message>
        <source>The languages of the subtitles to download, separated by commas (for example: en, de); empty for none</source>
        <translation>Die Sprachen der herunterzuladenden Untertitel, durch Kommas getrennt (z. B.: en, de); leer für keine</translation>
    </message>
    <message>
        <source>Automatic captions</source>
        <translation>Automatische Untertitel</translation>
    </message>
    <message>
        <source>Automatic captions too</source>
        <translation>Auch automatische Untertitel</translation>
    </message>
    <message>
        <source>Also the captions the site makes automatically</source>
        <translation>Auch die Untertitel, die die Website automatisch erstellt</translation>
    </message>
    <message>
        <source>Embed</source>
        <extracomment>Puts the subtitles into the downloaded file.</extracomment>
        <translation>Einbetten</translation>
    </message>
    <message>
        <source>Embed subtitles</source>
        <translation>Untertitel einbetten</translation>
    </message>
    <message>
        <source>Put the subtitles into the file (MP4, MKV, WEBM) instead of beside it</source>
        <translation>Untertitel in die Datei (MP4, MKV, WEBM) einbetten statt daneben speichern</translation>
    </message>
    <message>
        <source>As SRT</source>
        <translation>Als SRT</translation>
    </message>
    <message>
        <source>Subtitles as SRT</source>
        <translation>Untertitel als SRT</translation>
    </message>
    <message>
        <source>Convert the subtitles to SRT</source>
        <translation>Untertitel in SRT konvertieren</translation>
    </message>
    <message>
        <source>Subtitles:</source>
        <translation>Untertitel:</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>How the downloaded file is named; it always stays in the download folder</source>
        <translation>Wie die heruntergeladene Datei benannt wird; sie bleibt immer im Download-Ordner</translation>
    </message>
    <message>
        <source>Title</source>
        <extracomment>A way to name the downloaded file: by the video&apos;s title alone.</extracomment>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Title [id]</source>
        <translation>Titel [ID]</translation>
    </message>
    <message>
        <source>Uploader - Title</source>
        <translation>Uploader - Titel</translation>
    </message>
    <message>
        <source>Upload date - Title</source>
        <translation>Upload-Datum - Titel</translation>
    </message>
    <message>
        <source>Custom template</source>
        <translation>Eigene Vorlage</translation>
    </message>
    <message>
        <source>File name template</source>
        <translation>Dateinamenvorlage</translation>
    </message>
    <message>
        <source>The engine&apos;s template, for example %(title)s [%(id)s]</source>
        <translation>Die Vorlage der Engine, z. B. %(title)s [%(id)s]</translation>
    </message>
    <message>
        <source>File name:</source>
        <translation>Dateiname:</translation>
    </message>
    <message>
        <source>Section start</source>
        <translation>Abschnittsbeginn</translation>
    </message>
    <message>
        <source>Download from this time on (for example 1:30); empty for the start</source>
        <translation>Ab dieser Zeit herunterladen (z. B. 1:30); leer für den Anfang</translation>
    </message>
    <message>
        <source>Section end</source>
        <translation>Abschnittsende</translation>
    </message>
    <message>
        <source>Download up to this time (for example 2:45); empty for the end</source>
        <translation>Bis zu dieser Zeit herunterladen (z. B. 2:45); leer für das Ende</translation>
    </message>
    <message>
        <source>to</source>
        <extracomment>Between the start and the end of a section: &quot;1:30 to 2:45&quot;.</extracomment>
        <translation>bis</translation>
    </message>
    <message>
        <source>Section:</source>
        <translation>Abschnitt:</translation>
    </message>
    <message>
        <source>Rate limit</source>
        <translation>Bandbreitenlimit</translation>
    </message>
    <message>
        <source>The most bytes a second the download may take (for example 500K or 2M); empty for no limit</source>
        <translation>Maximale Bytes pro Sekunde für den Download (z. B. 500K oder 2M); leer für kein Limit</translation>
    </message>
    <message>
        <source>Rate limit:</source>
        <translation>Bandbreitenlimit:</translation>
    </message>
    <message>
        <source>SponsorBlock</source>
        <translation>SponsorBlock</translation>
    </message>
    <message>
        <source>Segments the SponsorBlock community marked: removed from the file, or marked as chapters</source>
        <translation>Von der SponsorBlock-Community markierte Segmente: aus der Datei entfernt oder als Kapitel markiert</translation>
    </message>
    <message>
        <source>Off</source>
        <extracomment>SponsorBlock not used.</extracomment>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Remove segments</source>
        <translation>Segmente entfernen</translation>
    </message>
    <message>
        <source>Mark as chapters</source>
        <translation>Als Kapitel markieren</translation>
    </message>
    <message>
        <source>SponsorBlock:</source>
        <translation>SponsorBlock:</translation>
    </message>
    <message>
        <source>SponsorBlock category %1</source>
        <translation>SponsorBlock-Kategorie %1</translation>
    </message>
    <message>
        <source>Segments of the kind &quot;%1&quot;</source>
        <translation>Segmente der Art „%1“</translation>
    </message>
    <message>
        <source>Thumbnail</source>
        <translation>Vorschaubild</translation>
    </message>
    <message>
        <source>Embed the thumbnail</source>
        <translation>Vorschaubild einbetten</translation>
    </message>
    <message>
        <source>Put the thumbnail into the file (cover art for audio formats that take one)</source>
        <translation>Vorschaubild in die Datei einbetten (als Cover bei Audioformaten, die eines unterstützen)</translation>
    </message>
    <message>
        <source>Metadata</source>
        <translation>Metadaten</translation>
    </message>
    <message>
        <source>Embed the metadata</source>
        <translation>Metadaten einbetten</translation>
    </message>
    <message>
        <source>Put the title, uploader, date and description into the file</source>
        <translation>Titel, Uploader, Datum und Beschreibung in die Datei einbetten</translation>
    </message>
    <message>
        <source>Chapters</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Embed the chapters</source>
        <translation>Kapitel einbetten</translation>
    </message>
    <message>
        <source>Put the video&apos;s chapters into the file</source>
        <translation>Die Kapitel des Videos in die Datei einbetten</translation>
    </message>
    <message>
        <source>Embed:</source>
        <translation>Einbetten:</translation>
    </message>
    <message>
        <source>Choose the cookies file, or no cookies.</source>
        <translation>Wählen Sie die Cookie-Datei oder keine Cookies.</translation>
    </message>
    <message>
        <source>The subtitle languages must be codes such as en, de or pt-BR: %1</source>
        <translation>Die Untertitelsprachen müssen Codes wie en, de oder pt-BR sein: %1</translation>
    </message>
    <message>
        <source>Choose at least one SponsorBlock category.</source>
        <translation>Wählen Sie mindestens eine SponsorBlock-Kategorie.</translation>
    </message>
    <message>
        <source>The rate limit must be a number of bytes a second, such as 500K or 2M.</source>
        <translation>Das Bandbreitenlimit muss eine Anzahl Bytes pro Sekunde sein, z. B. 500K oder 2M.</translation>
    </message>
    <message>
        <source>Video title</source>
        <extracomment>The file name preview&apos;s example, before a video is validated.</extracomment>
        <translation>Videotitel</translation>
    </message>
    <message>
        <source>Uploader</source>
        <translation>Uploader</translation>
    </message>
    <message>
        <source>File name: %1</source>
        <translation>Dateiname: %1</translation>
    </message>
    <message>
        <source>Subtitles offered: %1</source>
        <translation>Verfügbare Untertitel: %1</translation>
    </message>
    <message>
        <source>Automatic captions offered: %1</source>
        <translation>Verfügbare automatische Untertitel: %1</translation>
    </message>
    <message>
        <source>Sponsor</source>
        <extracomment>SponsorBlock&apos;s segment categories, as SponsorBlock names them.</extracomment>
        <translation>Sponsor</translation>
    </message>
    <message>
        <source>Self-promotion</source>
        <translation>Eigenwerbung</translation>
    </message>
    <message>
        <source>Interaction reminder</source>
        <translation>Interaktionserinnerung</translation>
    </message>
    <message>
        <source>Intro</source>
        <translation>Intro</translation>
    </message>
    <message>
        <source>Outro</source>
        <translation>Outro</translation>
    </message>
    <message>
        <source>Preview</source>
        <extracomment>A SponsorBlock category: a recap or preview of other parts of the video.</extracomment>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Filler</source>
        <translation>Füllmaterial</translation>
    </message>
    <message>
        <source>Music: off-topic</source>
        <translation>Musik: themenfremd</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <extracomment>%1 is a cut list of languages; %n counts those left out.</extracomment>
        <translation>
            <numerusform>%1 und %n weitere</numerusform>
            <numerusform>%1 und %n weitere</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DownloadProgress</name>
    <message>
        <source>%1 MB/s</source>
        <translation>%1 MB/s</translation>
    </message>
    <message>
        <source>%1h %2m</source>
        <extracomment>Time left: hours and minutes</extracomment>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>%1 B/s</source>
        <translation>%1 B/s</translation>
    </message>
    <message>
        <source>%1 KB/s</source>
        <translation>%1 KB/s</translation>
    </message>
    <message>
        <source>%1 GB/s</source>
        <translation>%1 GB/s</translation>
    </message>
    <message>
        <source>%1s</source>
        <extracomment>Time left: seconds</extracomment>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1m %2s</source>
        <extracomment>Time left: minutes and seconds</extracomment>
        <translation>%1 min %2 s</translation>
    </message>
</context>
<context>
    <name>DownloadQueue</name>
    <message numerus="yes">
        <source>⚠️ Queue limit reached (%n items). Please finish or clear some downloads before adding more.</source>
        <translation>
            <numerusform>⚠️ Warteschlangenlimit erreicht (%n Eintrag). Bitte schließen Sie einige Downloads ab oder entfernen Sie sie, bevor Sie weitere hinzufügen.</numerusform>
            <numerusform>⚠️ Warteschlangenlimit erreicht (%n Einträge). Bitte schließen Sie einige Downloads ab oder entfernen Sie sie, bevor Sie weitere hinzufügen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Video from %1...</source>
        <extracomment>%1: the first 30 characters of the video&apos;s address</extracomment>
        <translation>Video von %1...</translation>
    </message>
    <message>
        <source>Unknown</source>
        <extracomment>The uploader of a video not known yet</extracomment>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Loading video info.</source>
        <translation>Videoinformationen werden geladen.</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>⚠️ This video is already in the current queue or downloading.</source>
        <translation>⚠️ Dieses Video ist bereits in der Warteschlange oder wird heruntergeladen.</translation>
    </message>
    <message>
        <source>⚠️ This video is already downloaded in this app session.</source>
        <translation>⚠️ Dieses Video wurde in dieser Sitzung bereits heruntergeladen.</translation>
    </message>
    <message>
        <source>⚠️ This video is already in the current queue.</source>
        <translation>⚠️ Dieses Video ist bereits in der Warteschlange.</translation>
    </message>
    <message>
        <source>⚠️ File already exists. Skipped download: %1</source>
        <translation>⚠️ Datei existiert bereits. Download übersprungen: %1</translation>
    </message>
    <message>
        <source>Download error: %1</source>
        <extracomment>%1: what failed, as &quot;The disk is full. Free some space or choose another download folder, then retry.&quot;</extracomment>
        <translation>Download-Fehler: %1</translation>
    </message>
    <message>
        <source>No downloads to start</source>
        <translation>Keine Downloads zum Starten</translation>
    </message>
    <message>
        <source>Already running maximum downloads (%1/%2)</source>
        <extracomment>%1 of at most %2 downloads run</extracomment>
        <translation>Maximale Anzahl an Downloads läuft bereits (%1/%2)</translation>
    </message>
    <message numerus="yes">
        <source>▶️ Started %n download(s)</source>
        <translation>
            <numerusform>▶️ %n Download gestartet</numerusform>
            <numerusform>▶️ %n Downloads gestartet</numerusform>
        </translation>
    </message>
    <message>
        <source>No waiting downloads to start</source>
        <translation>Keine wartenden Downloads zum Starten</translation>
    </message>
    <message numerus="yes">
        <source>⏸️ Paused %n downloads</source>
        <translation>
            <numerusform>⏸️ %n Download pausiert</numerusform>
            <numerusform>⏸️ %n Downloads pausiert</numerusform>
        </translation>
    </message>
    <message>
        <source>No active downloads to pause</source>
        <translation>Keine aktiven Downloads zum Pausieren</translation>
    </message>
    <message numerus="yes">
        <source>⏯️ Resumed %n downloads</source>
        <translation>
            <numerusform>⏯️ %n Download fortgesetzt</numerusform>
            <numerusform>⏯️ %n Downloads fortgesetzt</numerusform>
        </translation>
    </message>
    <message>
        <source>No paused downloads to resume</source>
        <translation>Keine pausierten Downloads zum Fortsetzen</translation>
    </message>
    <message>
        <source>No list entries are waiting to be queued</source>
        <translation>Keine Listeneinträge warten auf die Aufnahme in die Warteschlange</translation>
    </message>
    <message numerus="yes">
        <source>⏹️ %n list entries will not be queued</source>
        <translation>
            <numerusform>⏹️ %n Listeneintrag wird nicht in die Warteschlange aufgenommen</numerusform>
            <numerusform>⏹️ %n Listeneinträge werden nicht in die Warteschlange aufgenommen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>⚠️ Queued %n entries of the list; %1 were left out: already in the queue or downloaded in this session.</source>
        <extracomment>%n entries queued, %1 entries left out</extracomment>
        <translation>
            <numerusform>⚠️ %n Listeneintrag in die Warteschlange aufgenommen; %1 ausgelassen: bereits in der Warteschlange oder in dieser Sitzung heruntergeladen.</numerusform>
            <numerusform>⚠️ %n Listeneinträge in die Warteschlange aufgenommen; %1 ausgelassen: bereits in der Warteschlange oder in dieser Sitzung heruntergeladen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>✅ Queued %n entries of the list</source>
        <translation>
            <numerusform>✅ %n Listeneintrag in die Warteschlange aufgenommen</numerusform>
            <numerusform>✅ %n Listeneinträge in die Warteschlange aufgenommen</numerusform>
        </translation>
    </message>
    <message>
        <source>⏹️ All downloads cancelled</source>
        <translation>⏹️ Alle Downloads abgebrochen</translation>
    </message>
    <message>
        <source>🗑️ Cleared all downloads from queue</source>
        <translation>🗑️ Alle Downloads aus der Warteschlange entfernt</translation>
    </message>
    <message numerus="yes">
        <source>🗑️ Cleared %n completed downloads</source>
        <translation>
            <numerusform>🗑️ %n abgeschlossener Download entfernt</numerusform>
            <numerusform>🗑️ %n abgeschlossene Downloads entfernt</numerusform>
        </translation>
    </message>
    <message>
        <source>No completed downloads to clear</source>
        <translation>Keine abgeschlossenen Downloads zum Entfernen</translation>
    </message>
    <message>
        <source>▶️ Started download: %1</source>
        <translation>▶️ Download gestartet: %1</translation>
    </message>
    <message>
        <source>⏳ Download will start when a slot is free: %1</source>
        <translation>⏳ Download startet, sobald ein Platz frei ist: %1</translation>
    </message>
    <message>
        <source>▶️ Resumed download: %1</source>
        <translation>▶️ Download fortgesetzt: %1</translation>
    </message>
    <message>
        <source>⏸️ Paused download: %1</source>
        <translation>⏸️ Download pausiert: %1</translation>
    </message>
    <message>
        <source>Cannot pause/resume download in current state</source>
        <translation>Download kann im aktuellen Zustand nicht pausiert/fortgesetzt werden</translation>
    </message>
    <message>
        <source>🛑 Download cancelled: %1</source>
        <translation>🛑 Download abgebrochen: %1</translation>
    </message>
    <message>
        <source>Could not retry download because the original worker was not found.</source>
        <translation>Download konnte nicht wiederholt werden, da der ursprüngliche Vorgang nicht gefunden wurde.</translation>
    </message>
    <message>
        <source>🔄 Retrying download...</source>
        <translation>🔄 Download wird wiederholt...</translation>
    </message>
    <message>
        <source>🍪 Retrying with the cookies from %1</source>
        <extracomment>%1: a browser, as &quot;Firefox&quot;</extracomment>
        <translation>🍪 Erneuter Versuch mit den Cookies von %1</translation>
    </message>
    <message>
        <source>🍪 Retrying with the cookies file</source>
        <translation>🍪 Erneuter Versuch mit der Cookie-Datei</translation>
    </message>
    <message>
        <source>Retrying download...</source>
        <translation>Download wird wiederholt...</translation>
    </message>
    <message>
        <source>This item is already at the top</source>
        <translation>Dieser Eintrag ist bereits ganz oben</translation>
    </message>
    <message>
        <source>This item is already at the bottom</source>
        <translation>Dieser Eintrag ist bereits ganz unten</translation>
    </message>
    <message>
        <source>⬆️ Moved item up</source>
        <translation>⬆️ Eintrag nach oben verschoben</translation>
    </message>
    <message>
        <source>⬇️ Moved item down</source>
        <translation>⬇️ Eintrag nach unten verschoben</translation>
    </message>
</context>
<context>
    <name>DownloadService</name>
    <message>
        <source>The playlist &quot;%1&quot; has no entries that can be downloaded</source>
        <translation>Die Playlist „%1“ enthält keine herunterladbaren Einträge</translation>
    </message>
    <message numerus="yes">
        <source>📃 Playlist &quot;%1&quot;: %n entries go into the queue</source>
        <extracomment>%1: the playlist&apos;s title</extracomment>
        <translation>
            <numerusform>📃 Playlist „%1“: %n Eintrag kommt in die Warteschlange</numerusform>
            <numerusform>📃 Playlist „%1“: %n Einträge kommen in die Warteschlange</numerusform>
        </translation>
    </message>
    <message>
        <source>📃 Listing the playlist: its entries go into the queue as they are found</source>
        <translation>📃 Playlist wird gelesen: Ihre Einträge kommen in die Warteschlange, sobald sie gefunden werden</translation>
    </message>
    <message>
        <source>✅ The cookies work: the engine read &quot;%1&quot;.</source>
        <extracomment>%1: the title of the video the engine read</extracomment>
        <translation>✅ Die Cookies funktionieren: Die Engine hat „%1“ gelesen.</translation>
    </message>
    <message>
        <source>%1 Sign in to the site in the browser again, or export a fresh cookies file, then test again.</source>
        <extracomment>%1: what the site refused, as &quot;This video needs a signed-in account.&quot;</extracomment>
        <translation>%1 Melden Sie sich im Browser erneut bei der Website an oder exportieren Sie eine neue Cookie-Datei und testen Sie dann erneut.</translation>
    </message>
    <message>
        <source>❌ The test with these cookies failed: %1</source>
        <extracomment>%1: why, as &quot;The chosen cookies file cannot be read.&quot;</extracomment>
        <translation>❌ Der Test mit diesen Cookies ist fehlgeschlagen: %1</translation>
    </message>
</context>
<context>
    <name>DownloadWorker</name>
    <message>
        <source>Critical download error: %1</source>
        <translation>Kritischer Download-Fehler: %1</translation>
    </message>
    <message>
        <source>Critical download error: unknown failure</source>
        <translation>Kritischer Download-Fehler: unbekannter Fehler</translation>
    </message>
    <message>
        <source>Configuration validation failed: %1</source>
        <translation>Prüfung der Konfiguration fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Cannot create output directory: cannot create &apos;%1&apos;</source>
        <translation>Ausgabeordner kann nicht erstellt werden: &apos;%1&apos; kann nicht erstellt werden</translation>
    </message>
    <message>
        <source>Output directory &apos;%1&apos; is not writable</source>
        <translation>In den Ausgabeordner &apos;%1&apos; kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>FFmpeg is required for MP3 conversion but not found</source>
        <translation>FFmpeg wird für die MP3-Konvertierung benötigt, wurde aber nicht gefunden</translation>
    </message>
    <message>
        <source>Insufficient disk space: %1MB available, %2MB required</source>
        <translation>Nicht genügend Speicherplatz: %1 MB verfügbar, %2 MB erforderlich</translation>
    </message>
    <message>
        <source>Download execution error: %1</source>
        <translation>Fehler bei der Download-Ausführung: %1</translation>
    </message>
    <message>
        <source>yt-dlp download failed with exit code %1</source>
        <translation>yt-dlp-Download mit Exit-Code %1 fehlgeschlagen</translation>
    </message>
    <message>
        <source>Finalization error: %1</source>
        <translation>Fehler beim Abschließen: %1</translation>
    </message>
    <message>
        <source>No free file name for %1</source>
        <translation>Kein freier Dateiname für %1</translation>
    </message>
    <message>
        <source>Cannot rename %1 to %2: %3</source>
        <translation>%1 kann nicht in %2 umbenannt werden: %3</translation>
    </message>
    <message>
        <source>No downloaded file to convert</source>
        <translation>Keine heruntergeladene Datei zum Konvertieren</translation>
    </message>
</context>
<context>
    <name>EngineCheckWorker</name>
    <message>
        <source>unexpected failure</source>
        <translation>unerwarteter Fehler</translation>
    </message>
    <message>
        <source>❌ Error checking engines</source>
        <translation>❌ Fehler beim Prüfen der Engines</translation>
    </message>
    <message>
        <source>The engine check could not be completed.</source>
        <translation>Die Engine-Prüfung konnte nicht abgeschlossen werden.</translation>
    </message>
</context>
<context>
    <name>EngineErrors</name>
    <message>
        <source>This address is not a video Tolbrin can download.</source>
        <translation>Diese Adresse ist kein Video, das Tolbrin herunterladen kann.</translation>
    </message>
    <message>
        <source>Check the link, or open the page in a browser and copy the video&apos;s own address.</source>
        <translation>Prüfen Sie den Link oder öffnen Sie die Seite in einem Browser und kopieren Sie die Adresse des Videos selbst.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>Der Datenträger ist voll.</translation>
    </message>
    <message>
        <source>Free some space or choose another download folder, then retry.</source>
        <translation>Geben Sie Speicherplatz frei oder wählen Sie einen anderen Download-Ordner und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>ffmpeg, which finishes this download, was not found.</source>
        <translation>ffmpeg, das diesen Download abschließt, wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Install ffmpeg or update the engines in Settings, then retry.</source>
        <translation>Installieren Sie ffmpeg oder aktualisieren Sie die Engines in den Einstellungen und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>This video is private.</source>
        <translation>Dieses Video ist privat.</translation>
    </message>
    <message>
        <source>Only people the owner invited can watch it: ask the owner for access.</source>
        <translation>Nur vom Eigentümer eingeladene Personen können es ansehen: Bitten Sie den Eigentümer um Zugriff.</translation>
    </message>
    <message>
        <source>This video needs an age check with a signed-in account.</source>
        <translation>Dieses Video erfordert eine Altersprüfung mit einem angemeldeten Konto.</translation>
    </message>
    <message>
        <source>Retry with the cookies of a browser where you are signed in to an account that passed the age check.</source>
        <translation>Versuchen Sie es erneut mit den Cookies eines Browsers, in dem Sie bei einem Konto mit bestandener Altersprüfung angemeldet sind.</translation>
    </message>
    <message>
        <source>This video needs a signed-in account.</source>
        <translation>Dieses Video erfordert ein angemeldetes Konto.</translation>
    </message>
    <message>
        <source>Retry with the cookies of a browser where you are signed in to the site.</source>
        <translation>Versuchen Sie es erneut mit den Cookies eines Browsers, in dem Sie bei der Website angemeldet sind.</translation>
    </message>
    <message>
        <source>This video is not available in your country.</source>
        <translation>Dieses Video ist in Ihrem Land nicht verfügbar.</translation>
    </message>
    <message>
        <source>The site blocks it where you are; only a connection from an allowed country gets it.</source>
        <translation>Die Website sperrt es an Ihrem Standort; nur über eine Verbindung aus einem zugelassenen Land ist es abrufbar.</translation>
    </message>
    <message>
        <source>This video has been removed or is unavailable.</source>
        <translation>Dieses Video wurde entfernt oder ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>Check the address; if it is right, the video is gone from the site.</source>
        <translation>Prüfen Sie die Adresse; wenn sie stimmt, ist das Video nicht mehr auf der Website.</translation>
    </message>
    <message>
        <source>The site is refusing requests for now (too many requests).</source>
        <translation>Die Website lehnt Anfragen derzeit ab (zu viele Anfragen).</translation>
    </message>
    <message>
        <source>Wait a while, then retry with fewer downloads at once.</source>
        <translation>Warten Sie eine Weile und versuchen Sie es dann mit weniger gleichzeitigen Downloads erneut.</translation>
    </message>
    <message>
        <source>The site refused the download (access forbidden).</source>
        <translation>Die Website hat den Download verweigert (Zugriff verboten).</translation>
    </message>
    <message>
        <source>Retry later; if it keeps failing, update the engines in Settings.</source>
        <translation>Versuchen Sie es später erneut; wenn es weiterhin fehlschlägt, aktualisieren Sie die Engines in den Einstellungen.</translation>
    </message>
    <message>
        <source>The page was not found.</source>
        <translation>Die Seite wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Check that the address is complete and still valid.</source>
        <translation>Prüfen Sie, ob die Adresse vollständig und noch gültig ist.</translation>
    </message>
    <message>
        <source>The chosen format or quality is not available for this video.</source>
        <translation>Das gewählte Format oder die gewählte Qualität ist für dieses Video nicht verfügbar.</translation>
    </message>
    <message>
        <source>Choose another format or quality, then retry.</source>
        <translation>Wählen Sie ein anderes Format oder eine andere Qualität und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>The site could not be reached.</source>
        <translation>Die Website ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>Check the internet connection (and any proxy or firewall), then retry.</source>
        <translation>Prüfen Sie die Internetverbindung (und ggf. Proxy oder Firewall) und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>The browser&apos;s cookies could not be read.</source>
        <translation>Die Cookies des Browsers konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Close the browser and retry, or choose Firefox, whose cookies are read most reliably, or a cookies.txt file exported from the browser.</source>
        <translation>Schließen Sie den Browser und versuchen Sie es erneut, oder wählen Sie Firefox, dessen Cookies am zuverlässigsten gelesen werden, oder eine aus dem Browser exportierte cookies.txt-Datei.</translation>
    </message>
    <message>
        <source>The account signed in to %1 cannot watch it: sign in there with one that can, then retry.</source>
        <translation>Das bei %1 angemeldete Konto kann es nicht ansehen: Melden Sie sich dort mit einem berechtigten Konto an und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>The account of the cookies file cannot watch it: export the cookies of one that can, then retry.</source>
        <translation>Das Konto der Cookie-Datei kann es nicht ansehen: Exportieren Sie die Cookies eines berechtigten Kontos und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>Tolbrin&apos;s yt-dlp is out of date and sites change often: update yt-dlp, then retry.</source>
        <translation>Das yt-dlp von Tolbrin ist veraltet, und Websites ändern sich oft: Aktualisieren Sie yt-dlp und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>Tolbrin&apos;s yt-dlp is %1 and sites change often: update yt-dlp, then retry.</source>
        <extracomment>%1: how old the engine is, as &quot;3 months old&quot;</extracomment>
        <translation>Das yt-dlp von Tolbrin ist %1, und Websites ändern sich oft: Aktualisieren Sie yt-dlp und versuchen Sie es dann erneut.</translation>
    </message>
</context>
<context>
    <name>EngineHealthDialog</name>
    <message>
        <source>✅ Installed</source>
        <translation>✅ Installiert</translation>
    </message>
    <message>
        <source>❌ Missing</source>
        <translation>❌ Fehlt</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>Speicherort:</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Missing</source>
        <extracomment>An engine&apos;s status: its program file was not found</extracomment>
        <translation>Fehlt</translation>
    </message>
    <message>
        <source>Expected filename:</source>
        <translation>Erwarteter Dateiname:</translation>
    </message>
    <message>
        <source>Tolbrin Engine Health</source>
        <translation>Tolbrin-Engine-Zustand</translation>
    </message>
    <message>
        <source>🛠 Tolbrin Engine Health</source>
        <translation>🛠 Tolbrin-Engine-Zustand</translation>
    </message>
    <message>
        <source>Detailed status for the four external engines used by Tolbrin.</source>
        <translation>Detaillierter Status der vier externen Engines, die Tolbrin verwendet.</translation>
    </message>
    <message>
        <source>❌ The engine check could not be completed</source>
        <translation>❌ Die Engine-Prüfung konnte nicht abgeschlossen werden</translation>
    </message>
    <message>
        <source>✅ All four Tolbrin engines are installed and ready</source>
        <translation>✅ Alle vier Tolbrin-Engines sind installiert und bereit</translation>
    </message>
    <message numerus="yes">
        <source>⚠️ %n of 4 required engines are available</source>
        <translation>
            <numerusform>⚠️ %n von 4 erforderlichen Engines ist verfügbar</numerusform>
            <numerusform>⚠️ %n von 4 erforderlichen Engines sind verfügbar</numerusform>
        </translation>
    </message>
    <message>
        <source>Close</source>
        <extracomment>Closes the Engine Health dialog</extracomment>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>FileConversionWorker</name>
    <message>
        <source>FFmpeg rejected one of the conversion options. Try choosing another output format or quality.</source>
        <translation>FFmpeg hat eine der Konvertierungsoptionen abgelehnt. Wählen Sie ein anderes Ausgabeformat oder eine andere Qualität.</translation>
    </message>
    <message>
        <source>This FFmpeg build does not support the encoder needed for the selected output format.</source>
        <translation>Dieser FFmpeg-Build unterstützt den für das gewählte Ausgabeformat benötigten Encoder nicht.</translation>
    </message>
    <message>
        <source>Tolbrin does not have permission to write the output file. Please choose another folder or close any app using the file.</source>
        <translation>Tolbrin hat keine Berechtigung, die Ausgabedatei zu schreiben. Bitte wählen Sie einen anderen Ordner oder schließen Sie Programme, die die Datei verwenden.</translation>
    </message>
    <message>
        <source>There is not enough free disk space to complete the conversion.</source>
        <translation>Es ist nicht genügend freier Speicherplatz vorhanden, um die Konvertierung abzuschließen.</translation>
    </message>
    <message>
        <source>The output file already exists. Enable &apos;Overwrite existing files&apos; or choose a different output folder.</source>
        <translation>Die Ausgabedatei existiert bereits. Aktivieren Sie „Vorhandene Dateien überschreiben“ oder wählen Sie einen anderen Ausgabeordner.</translation>
    </message>
    <message>
        <source>The input file appears to be damaged or unsupported.</source>
        <translation>Die Eingabedatei scheint beschädigt oder nicht unterstützt zu sein.</translation>
    </message>
    <message>
        <source>FFmpeg could not complete the conversion. Please try another format or quality.</source>
        <translation>FFmpeg konnte die Konvertierung nicht abschließen. Bitte versuchen Sie ein anderes Format oder eine andere Qualität.</translation>
    </message>
    <message>
        <source>%1 was not converted: its output %2 is the file just converted from %3. Rename one of them or convert it to another folder.</source>
        <translation>%1 wurde nicht konvertiert: Die Ausgabe %2 ist die gerade aus %3 konvertierte Datei. Benennen Sie eine davon um oder konvertieren Sie sie in einen anderen Ordner.</translation>
    </message>
    <message>
        <source>Critical conversion error: %1</source>
        <translation>Kritischer Konvertierungsfehler: %1</translation>
    </message>
    <message>
        <source>FFmpeg not found. Please install or update FFmpeg.</source>
        <translation>FFmpeg nicht gefunden. Bitte installieren oder aktualisieren Sie FFmpeg.</translation>
    </message>
    <message>
        <source>Input file and output file are the same. Please choose a different output format or folder.</source>
        <translation>Eingabe- und Ausgabedatei sind identisch. Bitte wählen Sie ein anderes Ausgabeformat oder einen anderen Ordner.</translation>
    </message>
    <message>
        <source>Unsupported output format: %1</source>
        <translation>Nicht unterstütztes Ausgabeformat: %1</translation>
    </message>
    <message>
        <source>Input file not found: %1</source>
        <translation>Eingabedatei nicht gefunden: %1</translation>
    </message>
    <message>
        <source>Cannot create the output folder: %1</source>
        <translation>Der Ausgabeordner kann nicht erstellt werden: %1</translation>
    </message>
    <message>
        <source>Conversion error: %1</source>
        <translation>Konvertierungsfehler: %1</translation>
    </message>
    <message>
        <source>%1

Details: %2</source>
        <extracomment>%1 is the plain explanation, %2 what ffmpeg wrote</extracomment>
        <translation>%1

Details: %2</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>HistoryPage</name>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Title</source>
        <extracomment>A column of the history table: the video&apos;s title.</extracomment>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Size</source>
        <extracomment>A column of the history table: the file&apos;s size.</extracomment>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>All Downloads</source>
        <translation>Alle Downloads</translation>
    </message>
    <message>
        <source>Completed</source>
        <extracomment>A filter of the history: only the downloads that completed.</extracomment>
        <translation>Abgeschlossen</translation>
    </message>
    <message>
        <source>Failed</source>
        <extracomment>A filter of the history: only the downloads that failed.</extracomment>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>This Week</source>
        <translation>Diese Woche</translation>
    </message>
    <message>
        <source>This Month</source>
        <translation>Dieser Monat</translation>
    </message>
    <message>
        <source>Download History</source>
        <translation>Download-Verlauf</translation>
    </message>
    <message>
        <source>🗑️  Clear History</source>
        <translation>🗑️  Verlauf löschen</translation>
    </message>
    <message>
        <source>Remove every entry from the download history</source>
        <translation>Alle Einträge aus dem Download-Verlauf entfernen</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Verlauf löschen</translation>
    </message>
    <message>
        <source>📤  Export</source>
        <extracomment>Saves the download history as a CSV file.</extracomment>
        <translation>📤  Exportieren</translation>
    </message>
    <message>
        <source>Save the download history as a CSV file</source>
        <translation>Download-Verlauf als CSV-Datei speichern</translation>
    </message>
    <message>
        <source>Export History</source>
        <translation>Verlauf exportieren</translation>
    </message>
    <message>
        <source>🔍  Search download history...</source>
        <translation>🔍  Download-Verlauf durchsuchen...</translation>
    </message>
    <message>
        <source>Search download history</source>
        <translation>Download-Verlauf durchsuchen</translation>
    </message>
    <message>
        <source>Filter downloads</source>
        <translation>Downloads filtern</translation>
    </message>
    <message>
        <source>Download history</source>
        <translation>Download-Verlauf</translation>
    </message>
    <message>
        <source>Are you sure you want to clear the download history?</source>
        <translation>Möchten Sie den Download-Verlauf wirklich löschen?</translation>
    </message>
    <message>
        <source>🗑️ Download history cleared</source>
        <translation>🗑️ Download-Verlauf gelöscht</translation>
    </message>
    <message>
        <source>No download history to export</source>
        <translation>Kein Download-Verlauf zum Exportieren vorhanden</translation>
    </message>
    <message>
        <source>CSV Files (*.csv);;All Files (*)</source>
        <translation>CSV-Dateien (*.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Error exporting history: %1</source>
        <translation>Fehler beim Exportieren des Verlaufs: %1</translation>
    </message>
    <message>
        <source>📤 History exported to %1</source>
        <translation>📤 Verlauf exportiert nach %1</translation>
    </message>
</context>
<context>
    <name>ImportExportPage</name>
    <message>
        <source>Text Files (*.txt);;All Files (*)</source>
        <translation>Textdateien (*.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Batch URL Import</source>
        <translation>URL-Stapelimport</translation>
    </message>
    <message>
        <source>TOLBRIN BATCH URL IMPORT</source>
        <translation>TOLBRIN URL-STAPELIMPORT</translation>
    </message>
    <message numerus="yes">
        <source>Found %n valid URLs ready to import</source>
        <translation>
            <numerusform>%n gültige URL zum Importieren bereit</numerusform>
            <numerusform>%n gültige URLs zum Importieren bereit</numerusform>
        </translation>
    </message>
    <message>
        <source>⚙ Choose Processing Method</source>
        <translation>⚙ Verarbeitungsmethode wählen</translation>
    </message>
    <message numerus="yes">
        <source>🔍 &lt;b&gt;Validate All&lt;/b&gt;&lt;br&gt;Checks each URL before adding it to the queue. This is safer for large imports and helps Tolbrin show titles and thumbnails earlier.&lt;br&gt;Estimated time: &lt;b&gt;~%1 seconds&lt;/b&gt; with &lt;b&gt;%n&lt;/b&gt; parallel threads.</source>
        <extracomment>%1 is the estimated number of seconds; %n counts the parallel validations.</extracomment>
        <translation>
            <numerusform>🔍 &lt;b&gt;Alle prüfen&lt;/b&gt;&lt;br&gt;Prüft jede URL, bevor sie zur Warteschlange hinzugefügt wird. Das ist bei großen Importen sicherer und hilft Tolbrin, Titel und Vorschaubilder früher anzuzeigen.&lt;br&gt;Geschätzte Dauer: &lt;b&gt;~%1 Sekunden&lt;/b&gt; mit &lt;b&gt;%n&lt;/b&gt; Thread.</numerusform>
            <numerusform>🔍 &lt;b&gt;Alle prüfen&lt;/b&gt;&lt;br&gt;Prüft jede URL, bevor sie zur Warteschlange hinzugefügt wird. Das ist bei großen Importen sicherer und hilft Tolbrin, Titel und Vorschaubilder früher anzuzeigen.&lt;br&gt;Geschätzte Dauer: &lt;b&gt;~%1 Sekunden&lt;/b&gt; mit &lt;b&gt;%n&lt;/b&gt; parallelen Threads.</numerusform>
        </translation>
    </message>
    <message>
        <source>⚡ &lt;b&gt;Quick Add All&lt;/b&gt;&lt;br&gt;Adds the URLs to the queue quickly without pre-validation. The downloader will fetch video information when each item starts.&lt;br&gt;Estimated time: &lt;b&gt;~2 seconds&lt;/b&gt;.</source>
        <translation>⚡ &lt;b&gt;Alle schnell hinzufügen&lt;/b&gt;&lt;br&gt;Fügt die URLs ohne vorherige Prüfung schnell zur Warteschlange hinzu. Die Videoinformationen werden abgerufen, sobald der jeweilige Eintrag startet.&lt;br&gt;Geschätzte Dauer: &lt;b&gt;~2 Sekunden&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Tolbrin processes imported URLs in controlled batches so the app stays responsive while validation and queue creation run.</source>
        <translation>Tolbrin verarbeitet importierte URLs in kontrollierten Stapeln, damit die Anwendung reaktionsfähig bleibt, während Prüfung und Einreihung laufen.</translation>
    </message>
    <message>
        <source>🔍 Validate All</source>
        <translation>🔍 Alle prüfen</translation>
    </message>
    <message>
        <source>Validate All</source>
        <translation>Alle prüfen</translation>
    </message>
    <message>
        <source>⚡ Quick Add All</source>
        <translation>⚡ Alle schnell hinzufügen</translation>
    </message>
    <message>
        <source>Quick Add All</source>
        <translation>Alle schnell hinzufügen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <extracomment>Closes the import choice without importing.</extracomment>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>⚡ Adding URLs... %1/%2</source>
        <extracomment>Progress of a quick add: URLs added so far of all.</extracomment>
        <translation>⚡ URLs werden hinzugefügt... %1/%2</translation>
    </message>
    <message numerus="yes">
        <source>⚡ Quick added %n URLs to queue</source>
        <translation>
            <numerusform>⚡ %n URL schnell zur Warteschlange hinzugefügt</numerusform>
            <numerusform>⚡ %n URLs schnell zur Warteschlange hinzugefügt</numerusform>
        </translation>
    </message>
    <message>
        <source>Import / Export</source>
        <translation>Import / Export</translation>
    </message>
    <message>
        <source>Move large URL batches into Tolbrin or save the current download queue as a reusable TXT backup.</source>
        <translation>Übertragen Sie große URL-Stapel in Tolbrin oder speichern Sie die aktuelle Download-Warteschlange als wiederverwendbare TXT-Sicherung.</translation>
    </message>
    <message>
        <source>TXT BATCH INPUT</source>
        <translation>TXT-STAPELEINGABE</translation>
    </message>
    <message>
        <source>Import URLs</source>
        <translation>URLs importieren</translation>
    </message>
    <message>
        <source>Select a TXT file containing video links and add them to Tolbrin with validation or Quick Add.</source>
        <translation>Wählen Sie eine TXT-Datei mit Videolinks und fügen Sie sie mit Prüfung oder schnell zu Tolbrin hinzu.</translation>
    </message>
    <message>
        <source>Up to 100 valid URLs per import session</source>
        <translation>Bis zu 100 gültige URLs pro Importvorgang</translation>
    </message>
    <message>
        <source>Choose validation or faster Quick Add</source>
        <translation>Prüfung oder schnelleres Hinzufügen wählen</translation>
    </message>
    <message>
        <source>📁  Import URLs from File</source>
        <translation>📁  URLs aus Datei importieren</translation>
    </message>
    <message>
        <source>QUEUE BACKUP</source>
        <translation>WARTESCHLANGEN-SICHERUNG</translation>
    </message>
    <message>
        <source>Export Queue</source>
        <translation>Warteschlange exportieren</translation>
    </message>
    <message>
        <source>Save every queued URL to a portable TXT file for backup, migration, or importing again later.</source>
        <translation>Speichern Sie alle URLs der Warteschlange in einer portablen TXT-Datei – zur Sicherung, zum Umzug oder zum späteren erneuten Import.</translation>
    </message>
    <message>
        <source>Simple human-readable TXT backup</source>
        <translation>Einfache, lesbare TXT-Sicherung</translation>
    </message>
    <message>
        <source>Re-import the saved URLs whenever needed</source>
        <translation>Gespeicherte URLs jederzeit erneut importieren</translation>
    </message>
    <message>
        <source>💾  Export Current Queue</source>
        <translation>💾  Aktuelle Warteschlange exportieren</translation>
    </message>
    <message>
        <source>Import URLs from File</source>
        <translation>URLs aus Datei importieren</translation>
    </message>
    <message>
        <source>Export Current Queue</source>
        <translation>Aktuelle Warteschlange exportieren</translation>
    </message>
    <message>
        <source>Batch Import Safety</source>
        <translation>Sicherheit beim Stapelimport</translation>
    </message>
    <message>
        <source>Tolbrin imports a maximum of 100 valid URLs per session. When a file contains more, only the first 100 are used so the interface remains responsive and stable.</source>
        <translation>Tolbrin importiert höchstens 100 gültige URLs pro Sitzung. Enthält eine Datei mehr, werden nur die ersten 100 verwendet, damit die Oberfläche reaktionsfähig und stabil bleibt.</translation>
    </message>
    <message>
        <source>100
URL MAXIMUM</source>
        <extracomment>A badge in two lines: the most URLs an import takes, then these words.</extracomment>
        <translation>100
URLS MAXIMAL</translation>
    </message>
    <message>
        <source>An import file is still being read</source>
        <translation>Eine Importdatei wird noch gelesen</translation>
    </message>
    <message>
        <source>📂 Reading URLs from file...</source>
        <translation>📂 URLs werden aus der Datei gelesen...</translation>
    </message>
    <message>
        <source>Error importing URLs: %1</source>
        <translation>Fehler beim Importieren der URLs: %1</translation>
    </message>
    <message>
        <source>No URLs found in file</source>
        <translation>Keine URLs in der Datei gefunden</translation>
    </message>
    <message>
        <source>No valid video URLs found in file</source>
        <translation>Keine gültigen Video-URLs in der Datei gefunden</translation>
    </message>
    <message numerus="yes">
        <source>⚠️ Your file contains %n valid URLs.

Tolbrin safely limits imports to %1 URLs per session to keep the application responsive and stable.

Only the FIRST %1 URLs will be imported.

The remaining URLs will be ignored for this import.

You can import the remaining URLs in another session.

Do you want to continue?</source>
        <extracomment>%n counts the valid URLs of the file; %1 is the most an import takes.</extracomment>
        <translation>
            <numerusform>⚠️ Ihre Datei enthält %n gültige URL.

Tolbrin begrenzt Importe auf %1 URLs pro Sitzung, damit die Anwendung reaktionsfähig und stabil bleibt.

Nur die ERSTEN %1 URLs werden importiert.

Die übrigen URLs werden bei diesem Import ignoriert.

Sie können die übrigen URLs in einer weiteren Sitzung importieren.

Möchten Sie fortfahren?</numerusform>
            <numerusform>⚠️ Ihre Datei enthält %n gültige URLs.

Tolbrin begrenzt Importe auf %1 URLs pro Sitzung, damit die Anwendung reaktionsfähig und stabil bleibt.

Nur die ERSTEN %1 URLs werden importiert.

Die übrigen URLs werden bei diesem Import ignoriert.

Sie können die übrigen URLs in einer weiteren Sitzung importieren.

Möchten Sie fortfahren?</numerusform>
        </translation>
    </message>
    <message>
        <source>Large Batch — Tolbrin</source>
        <translation>Großer Stapel — Tolbrin</translation>
    </message>
    <message numerus="yes">
        <source>📥 Queued %n URLs for parallel validation
⏱️ Estimated time: %1 seconds</source>
        <extracomment>%n counts the URLs; %1 is the estimated number of seconds.</extracomment>
        <translation>
            <numerusform>📥 %n URL zur parallelen Prüfung eingereiht
⏱️ Geschätzte Dauer: %1 Sekunden</numerusform>
            <numerusform>📥 %n URLs zur parallelen Prüfung eingereiht
⏱️ Geschätzte Dauer: %1 Sekunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>📥 Validating %n URLs...</source>
        <translation>
            <numerusform>📥 %n URL wird geprüft...</numerusform>
            <numerusform>📥 %n URLs werden geprüft...</numerusform>
        </translation>
    </message>
    <message>
        <source>No downloads in queue to export</source>
        <translation>Keine Downloads in der Warteschlange zum Exportieren</translation>
    </message>
    <message>
        <source>Error exporting queue: %1</source>
        <translation>Fehler beim Exportieren der Warteschlange: %1</translation>
    </message>
    <message>
        <source>📤 Queue exported to %1</source>
        <translation>📤 Warteschlange exportiert nach %1</translation>
    </message>
</context>
<context>
    <name>InfoFetchScheduler</name>
    <message>
        <source>the engine ended without a result</source>
        <extracomment>Follows &quot;Error fetching video info: &quot;</extracomment>
        <translation>die Engine wurde ohne Ergebnis beendet</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Detected URL: %1</source>
        <translation>Erkannte URL: %1</translation>
    </message>
    <message>
        <source>📎 Video URL detected from clipboard!</source>
        <translation>📎 Video-URL in der Zwischenablage erkannt!</translation>
    </message>
    <message>
        <source>Auto-added playlist to queue: %1</source>
        <translation>Playlist automatisch zur Warteschlange hinzugefügt: %1</translation>
    </message>
    <message>
        <source>Detected but not added to queue: %1</source>
        <translation>Erkannt, aber nicht zur Warteschlange hinzugefügt: %1</translation>
    </message>
    <message>
        <source>Auto-added to queue: %1</source>
        <translation>Automatisch zur Warteschlange hinzugefügt: %1</translation>
    </message>
    <message>
        <source>📎 Clipboard URL added to download queue!</source>
        <translation>📎 URL aus der Zwischenablage zur Download-Warteschlange hinzugefügt!</translation>
    </message>
    <message>
        <source>📁 Default output folder set to: %1</source>
        <translation>📁 Standard-Ausgabeordner festgelegt: %1</translation>
    </message>
    <message>
        <source>📥 URL dropped successfully!</source>
        <translation>📥 URL erfolgreich abgelegt!</translation>
    </message>
</context>
<context>
    <name>PathManager</name>
    <message>
        <source>⚠️ Tolbrin has no private folder for its data, so settings, history and the queue are not saved in this session. See the log for why.</source>
        <translation>⚠️ Tolbrin hat keinen eigenen Ordner für seine Daten, daher werden Einstellungen, Verlauf und Warteschlange in dieser Sitzung nicht gespeichert. Den Grund finden Sie im Protokoll.</translation>
    </message>
</context>
<context>
    <name>PlaylistDialog</name>
    <message>
        <source>Download a Playlist</source>
        <translation>Playlist herunterladen</translation>
    </message>
    <message>
        <source>Listing the entries…</source>
        <translation>Einträge werden aufgelistet…</translation>
    </message>
    <message>
        <source>Filter by title</source>
        <translation>Nach Titel filtern</translation>
    </message>
    <message>
        <source>Filter entries by title</source>
        <translation>Einträge nach Titel filtern</translation>
    </message>
    <message>
        <source>Entries of the list</source>
        <translation>Einträge der Liste</translation>
    </message>
    <message>
        <source>All</source>
        <extracomment>Picks every entry the filter shows.</extracomment>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Pick every entry shown</source>
        <translation>Alle angezeigten Einträge auswählen</translation>
    </message>
    <message>
        <source>Picks every available entry the filter shows</source>
        <translation>Wählt alle verfügbaren Einträge aus, die der Filter anzeigt</translation>
    </message>
    <message>
        <source>None</source>
        <extracomment>Picks no entry of those the filter shows.</extracomment>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Pick no entry shown</source>
        <translation>Keinen angezeigten Eintrag auswählen</translation>
    </message>
    <message>
        <source>Leaves out every entry the filter shows</source>
        <translation>Wählt alle Einträge ab, die der Filter anzeigt</translation>
    </message>
    <message>
        <source>Numbers</source>
        <extracomment>Before a range of entry numbers: &quot;Numbers 1 to 20&quot;.</extracomment>
        <translation>Nummern</translation>
    </message>
    <message>
        <source>First number of the range</source>
        <translation>Erste Nummer des Bereichs</translation>
    </message>
    <message>
        <source>Last number of the range</source>
        <translation>Letzte Nummer des Bereichs</translation>
    </message>
    <message>
        <source>to</source>
        <extracomment>Between the first and the last number of a range.</extracomment>
        <translation>bis</translation>
    </message>
    <message>
        <source>Pick Range</source>
        <translation>Bereich wählen</translation>
    </message>
    <message>
        <source>Pick exactly the entries of the range</source>
        <translation>Genau die Einträge des Bereichs auswählen</translation>
    </message>
    <message>
        <source>Picks the available entries whose numbers lie in the range and leaves out the others</source>
        <translation>Wählt die verfügbaren Einträge aus, deren Nummern im Bereich liegen, und wählt die übrigen ab</translation>
    </message>
    <message>
        <source>Put the files into a folder named after the list</source>
        <translation>Dateien in einem nach der Liste benannten Ordner ablegen</translation>
    </message>
    <message>
        <source>Creates a folder with the list&apos;s title inside the download folder</source>
        <translation>Erstellt im Download-Ordner einen Ordner mit dem Titel der Liste</translation>
    </message>
    <message>
        <source>Number the files in list order (001 - Title)</source>
        <translation>Dateien in Listenreihenfolge nummerieren (001 - Titel)</translation>
    </message>
    <message>
        <source>Puts each entry&apos;s number in the list before its file name</source>
        <translation>Setzt die Nummer jedes Eintrags in der Liste vor seinen Dateinamen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <extracomment>Stops the listing and closes the dialog without queueing.</extracomment>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancel and close</source>
        <translation>Abbrechen und schließen</translation>
    </message>
    <message>
        <source>Playlist is empty or private.</source>
        <translation>Playlist ist leer oder privat.</translation>
    </message>
    <message>
        <source>Untitled list</source>
        <translation>Unbenannte Liste</translation>
    </message>
    <message>
        <source>Download a Playlist: %1</source>
        <translation>Playlist herunterladen: %1</translation>
    </message>
    <message>
        <source>This address is a single video, not a list.</source>
        <translation>Diese Adresse ist ein einzelnes Video, keine Liste.</translation>
    </message>
    <message>
        <source>Nothing to list</source>
        <translation>Nichts aufzulisten</translation>
    </message>
    <message numerus="yes">
        <source>Queue %n Download(s)</source>
        <translation>
            <numerusform>%n Download einreihen</numerusform>
            <numerusform>%n Downloads einreihen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Listing… %n entries so far</source>
        <translation>
            <numerusform>Auflisten… bisher %n Eintrag</numerusform>
            <numerusform>Auflisten… bisher %n Einträge</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n entries picked</source>
        <translation>
            <numerusform>%1 von %n Eintrag ausgewählt</numerusform>
            <numerusform>%1 von %n Einträgen ausgewählt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 by %2 · %n entries</source>
        <extracomment>%1 is the list&apos;s title, %2 its uploader; %n counts its entries.</extracomment>
        <translation>
            <numerusform>%1 von %2 · %n Eintrag</numerusform>
            <numerusform>%1 von %2 · %n Einträge</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 by %2</source>
        <extracomment>%1 is the list&apos;s title, %2 its uploader.</extracomment>
        <translation>%1 von %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 · %n entries</source>
        <extracomment>%1 is the list&apos;s title; %n counts its entries.</extracomment>
        <translation>
            <numerusform>%1 · %n Eintrag</numerusform>
            <numerusform>%1 · %n Einträge</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PlaylistListing</name>
    <message numerus="yes">
        <source>The playlist could not be read to its end (%1). The %n entries listed can be downloaded.</source>
        <extracomment>%1 says why the listing stopped; %n counts the entries listed until then.</extracomment>
        <translation>
            <numerusform>Die Playlist konnte nicht vollständig gelesen werden (%1). Der %n aufgelistete Eintrag kann heruntergeladen werden.</numerusform>
            <numerusform>Die Playlist konnte nicht vollständig gelesen werden (%1). Die %n aufgelisteten Einträge können heruntergeladen werden.</numerusform>
        </translation>
    </message>
    <message>
        <source>Video URL must start with http:// or https://.</source>
        <translation>Video-URL muss mit http:// oder https:// beginnen.</translation>
    </message>
    <message numerus="yes">
        <source>Listing the playlist timed out after %n seconds.</source>
        <translation>
            <numerusform>Zeitüberschreitung beim Auflisten der Playlist nach %n Sekunde.</numerusform>
            <numerusform>Zeitüberschreitung beim Auflisten der Playlist nach %n Sekunden.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>no new entry for %n seconds</source>
        <extracomment>Why a listing stopped, inside &quot;The playlist could not be read to its end (…)&quot;.</extracomment>
        <translation>
            <numerusform>seit %n Sekunde kein neuer Eintrag</numerusform>
            <numerusform>seit %n Sekunden kein neuer Eintrag</numerusform>
        </translation>
    </message>
    <message>
        <source>Error listing the playlist: %1</source>
        <extracomment>%1 is what the engine said.</extracomment>
        <translation>Fehler beim Auflisten der Playlist: %1</translation>
    </message>
    <message>
        <source>Playlist is empty or private.</source>
        <translation>Playlist ist leer oder privat.</translation>
    </message>
</context>
<context>
    <name>PlaylistModel</name>
    <message>
        <source>Unavailable: the site marks this entry private, removed or for members only.</source>
        <translation>Nicht verfügbar: Die Website kennzeichnet diesen Eintrag als privat, entfernt oder nur für Mitglieder.</translation>
    </message>
    <message>
        <source>%1 (unavailable)</source>
        <translation>%1 (nicht verfügbar)</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
</context>
<context>
    <name>QueueCard</name>
    <message>
        <source>⏳ Waiting in queue</source>
        <translation>⏳ Wartet in der Warteschlange</translation>
    </message>
    <message>
        <source>🔍 Fetching video info</source>
        <translation>🔍 Videoinformationen werden abgerufen</translation>
    </message>
    <message>
        <source>⬇️ Downloading</source>
        <translation>⬇️ Wird heruntergeladen</translation>
    </message>
    <message>
        <source>✅ Download complete</source>
        <translation>✅ Download abgeschlossen</translation>
    </message>
    <message>
        <source>⏸️ Paused</source>
        <translation>⏸️ Pausiert</translation>
    </message>
    <message>
        <source>❌ Cancelled</source>
        <translation>❌ Abgebrochen</translation>
    </message>
    <message>
        <source>⚠️ Error occurred</source>
        <translation>⚠️ Fehler aufgetreten</translation>
    </message>
    <message>
        <source>Unknown (%1)</source>
        <extracomment>The status of a download whose status code is not known</extracomment>
        <translation>Unbekannt (%1)</translation>
    </message>
    <message>
        <source>Unknown Video</source>
        <translation>Unbekanntes Video</translation>
    </message>
    <message>
        <source>🔄 Converting to %1</source>
        <extracomment>%1: the format made, as &quot;MP3&quot;</extracomment>
        <translation>🔄 Wird in %1 konvertiert</translation>
    </message>
</context>
<context>
    <name>QueuePage</name>
    <message>
        <source>🎬 No Downloads Yet

Add a video URL or import a batch file to start downloading.</source>
        <translation>🎬 Noch keine Downloads

Fügen Sie eine Video-URL hinzu oder importieren Sie eine Stapeldatei, um mit dem Herunterladen zu beginnen.</translation>
    </message>
    <message>
        <source>The site could not be read.</source>
        <translation>Die Website konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>⚡ Idle</source>
        <translation>⚡ Leerlauf</translation>
    </message>
    <message>
        <source>Download Queue</source>
        <translation>Download-Warteschlange</translation>
    </message>
    <message>
        <source>Download queue</source>
        <translation>Download-Warteschlange</translation>
    </message>
    <message>
        <source>▶️ Start All</source>
        <translation>▶️ Alle starten</translation>
    </message>
    <message>
        <source>Start all queued downloads</source>
        <translation>Alle Downloads der Warteschlange starten</translation>
    </message>
    <message>
        <source>⏸️ Pause All</source>
        <translation>⏸️ Alle pausieren</translation>
    </message>
    <message>
        <source>Pause all active downloads</source>
        <translation>Alle aktiven Downloads pausieren</translation>
    </message>
    <message>
        <source>⏯️ Resume All</source>
        <translation>⏯️ Alle fortsetzen</translation>
    </message>
    <message>
        <source>Resume all paused downloads</source>
        <translation>Alle pausierten Downloads fortsetzen</translation>
    </message>
    <message>
        <source>⏹️ Cancel All</source>
        <translation>⏹️ Alle abbrechen</translation>
    </message>
    <message>
        <source>Cancel all downloads</source>
        <translation>Alle Downloads abbrechen</translation>
    </message>
    <message>
        <source>🗑️ Clear Completed</source>
        <translation>🗑️ Abgeschlossene entfernen</translation>
    </message>
    <message>
        <source>Remove completed downloads</source>
        <translation>Abgeschlossene Downloads entfernen</translation>
    </message>
    <message>
        <source>🗑️ Clear All</source>
        <translation>🗑️ Alle entfernen</translation>
    </message>
    <message>
        <source>Clear entire queue</source>
        <translation>Gesamte Warteschlange leeren</translation>
    </message>
    <message>
        <source>Cancel Waiting Entries</source>
        <translation>Wartende Einträge abbrechen</translation>
    </message>
    <message>
        <source>Drop the list entries that wait for a place in the queue</source>
        <translation>Listeneinträge verwerfen, die auf einen Platz in der Warteschlange warten</translation>
    </message>
    <message>
        <source>📃 1 more list entry waits to be queued: it follows as soon as a place in the queue frees up.</source>
        <translation>📃 1 weiterer Listeneintrag wartet auf die Einreihung: Er folgt, sobald ein Platz in der Warteschlange frei wird.</translation>
    </message>
    <message numerus="yes">
        <source>📃 %n more list entries wait to be queued: they follow in list order as places in the queue free up.</source>
        <translation>
            <numerusform>📃 %n weiterer Listeneintrag wartet auf die Einreihung: Er folgt, sobald ein Platz in der Warteschlange frei wird.</numerusform>
            <numerusform>📃 %n weitere Listeneinträge warten auf die Einreihung: Sie folgen in Listenreihenfolge, sobald Plätze in der Warteschlange frei werden.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Drop the %n list entries that wait to be queued?

The downloads already in the queue stay.</source>
        <translation>
            <numerusform>Den %n Listeneintrag verwerfen, der auf die Einreihung wartet?

Die Downloads in der Warteschlange bleiben erhalten.</numerusform>
            <numerusform>Die %n Listeneinträge verwerfen, die auf die Einreihung warten?

Die Downloads in der Warteschlange bleiben erhalten.</numerusform>
        </translation>
    </message>
    <message>
        <source>Cancel All Downloads</source>
        <translation>Alle Downloads abbrechen</translation>
    </message>
    <message>
        <source>Are you sure you want to cancel all downloads?</source>
        <translation>Möchten Sie wirklich alle Downloads abbrechen?</translation>
    </message>
    <message>
        <source>Clear All Downloads</source>
        <translation>Alle Downloads entfernen</translation>
    </message>
    <message>
        <source>Are you sure you want to clear the entire download queue?

This will cancel active downloads and remove all queue items.</source>
        <translation>Möchten Sie wirklich die gesamte Download-Warteschlange leeren?

Dadurch werden aktive Downloads abgebrochen und alle Einträge der Warteschlange entfernt.</translation>
    </message>
    <message>
        <source>Download folder not found</source>
        <translation>Download-Ordner nicht gefunden</translation>
    </message>
    <message>
        <source>Error opening folder: no file manager could open %1</source>
        <extracomment>%1: the folder</extracomment>
        <translation>Fehler beim Öffnen des Ordners: Kein Dateimanager konnte %1 öffnen</translation>
    </message>
    <message>
        <source>📁 Opened download folder</source>
        <translation>📁 Download-Ordner geöffnet</translation>
    </message>
    <message>
        <source>Choose a Cookies File</source>
        <translation>Cookie-Datei wählen</translation>
    </message>
    <message>
        <source>Cookies (*.txt);;All (*)</source>
        <extracomment>File dialog filters: keep &quot;(*.txt)&quot;, &quot;(*)&quot; and &quot;;;&quot;</extracomment>
        <translation>Cookies (*.txt);;Alle (*)</translation>
    </message>
    <message>
        <source>Remove Download</source>
        <translation>Download entfernen</translation>
    </message>
    <message>
        <source>This download has not finished. Cancel it and remove it from the queue?</source>
        <translation>Dieser Download ist noch nicht abgeschlossen. Abbrechen und aus der Warteschlange entfernen?</translation>
    </message>
    <message>
        <source>🛑 Download cancelled and removed from the queue</source>
        <translation>🛑 Download abgebrochen und aus der Warteschlange entfernt</translation>
    </message>
    <message>
        <source>🗑️ Removed from the queue</source>
        <translation>🗑️ Aus der Warteschlange entfernt</translation>
    </message>
</context>
<context>
    <name>QueueSummary</name>
    <message numerus="yes">
        <source>%n downloading</source>
        <extracomment>Downloads in the queue, by state</extracomment>
        <translation>
            <numerusform>%n im Download</numerusform>
            <numerusform>%n im Download</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n paused</source>
        <translation>
            <numerusform>%n pausiert</numerusform>
            <numerusform>%n pausiert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n waiting</source>
        <translation>
            <numerusform>%n wartend</numerusform>
            <numerusform>%n wartend</numerusform>
        </translation>
    </message>
    <message>
        <source>%1%</source>
        <extracomment>The queue&apos;s overall progress</extracomment>
        <translation>%1%</translation>
    </message>
    <message numerus="yes">
        <source>%n completed</source>
        <translation>
            <numerusform>%n abgeschlossen</numerusform>
            <numerusform>%n abgeschlossen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n fehlgeschlagen</numerusform>
            <numerusform>%n fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message>
        <source>no downloads</source>
        <translation>keine Downloads</translation>
    </message>
    <message>
        <source>Tolbrin — %1</source>
        <extracomment>%1: the queue&apos;s downloads by state, as &quot;2 downloading, 3 waiting, 45%&quot;</extracomment>
        <translation>Tolbrin — %1</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>the configuration store cannot be reached</source>
        <translation>der Konfigurationsspeicher ist nicht erreichbar</translation>
    </message>
</context>
<context>
    <name>StatisticsFigures</name>
    <message>
        <source>Unknown</source>
        <extracomment>Stands for a missing time, status or size in the recent activity table.</extracomment>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Unknown Video</source>
        <translation>Unbekanntes Video</translation>
    </message>
    <message>
        <source>Completed: %1</source>
        <translation>Abgeschlossen: %1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Total: %1</source>
        <translation>Gesamt: %1</translation>
    </message>
    <message>
        <source>Downloaded: %1</source>
        <translation>Heruntergeladen: %1</translation>
    </message>
    <message>
        <source>Files: %1</source>
        <translation>Dateien: %1</translation>
    </message>
    <message>
        <source>Current: %1</source>
        <translation>Aktuell: %1</translation>
    </message>
    <message>
        <source>Active: %1</source>
        <translation>Aktiv: %1</translation>
    </message>
</context>
<context>
    <name>StatisticsPage</name>
    <message>
        <source>Statistics &amp; Analytics</source>
        <translation>Statistik &amp; Analyse</translation>
    </message>
    <message>
        <source>📊 Recent Activity</source>
        <translation>📊 Letzte Aktivität</translation>
    </message>
    <message>
        <source>Recent activity</source>
        <translation>Letzte Aktivität</translation>
    </message>
    <message>
        <source>Time</source>
        <extracomment>The columns of the recent activity table: when, which video, how it ended, how large.</extracomment>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>No data yet</source>
        <translation>Noch keine Daten</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>Storage Usage</source>
        <translation>Speichernutzung</translation>
    </message>
    <message>
        <source>Average Speed</source>
        <translation>Durchschnittsgeschwindigkeit</translation>
    </message>
</context>
<context>
    <name>Update</name>
    <message>
        <source>The update script cannot use the path: %1</source>
        <translation>Das Aktualisierungsskript kann den Pfad nicht verwenden: %1</translation>
    </message>
    <message>
        <source>🔄 Checking for Tolbrin updates...</source>
        <translation>🔄 Suche nach Tolbrin-Aktualisierungen...</translation>
    </message>
    <message>
        <source>Invalid version: &apos;%1&apos;</source>
        <translation>Ungültige Version: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Error checking for updates: %1</source>
        <translation>Fehler bei der Suche nach Aktualisierungen: %1</translation>
    </message>
    <message>
        <source>Tolbrin update package</source>
        <translation>Tolbrin-Aktualisierungspaket</translation>
    </message>
    <message>
        <source>🚀 A new Tolbrin version is available!

Current version: v%1
Latest version: v%2
Platform package: %3
Package file: %4

Changelog:
%5

Would you like to download the update now?</source>
        <extracomment>%1 and %2 are version numbers, %3 a platform key such as linux_x64, %4 a file name, %5 the release&apos;s notes</extracomment>
        <translation>🚀 Eine neue Tolbrin-Version ist verfügbar!

Aktuelle Version: v%1
Neueste Version: v%2
Plattformpaket: %3
Paketdatei: %4

Änderungen:
%5

Möchten Sie die Aktualisierung jetzt herunterladen?</translation>
    </message>
    <message>
        <source>Tolbrin Update Available</source>
        <translation>Tolbrin-Aktualisierung verfügbar</translation>
    </message>
    <message>
        <source>✅ Tolbrin is already up to date</source>
        <translation>✅ Tolbrin ist bereits auf dem neuesten Stand</translation>
    </message>
    <message>
        <source>Tolbrin is Up to Date</source>
        <translation>Tolbrin ist auf dem neuesten Stand</translation>
    </message>
    <message>
        <source>✅ Tolbrin is already up to date.

Current version: v%1
Server version: v%2</source>
        <extracomment>%1 and %2 are version numbers</extracomment>
        <translation>✅ Tolbrin ist bereits auf dem neuesten Stand.

Aktuelle Version: v%1
Server-Version: v%2</translation>
    </message>
    <message>
        <source>❌ Update download failed: %1</source>
        <translation>❌ Download der Aktualisierung fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Update package URL is missing from manifest</source>
        <translation>Die URL des Aktualisierungspakets fehlt im Manifest</translation>
    </message>
    <message>
        <source>Invalid package file name: %1</source>
        <translation>Ungültiger Paketdateiname: %1</translation>
    </message>
    <message>
        <source>Tolbrin Update</source>
        <translation>Tolbrin-Aktualisierung</translation>
    </message>
    <message>
        <source>Downloading Tolbrin update package...</source>
        <translation>Tolbrin-Aktualisierungspaket wird heruntergeladen...</translation>
    </message>
    <message>
        <source>Cannot create a temporary file: %1</source>
        <translation>Temporäre Datei kann nicht erstellt werden: %1</translation>
    </message>
    <message>
        <source>Downloading update... </source>
        <extracomment>Followed by the percent done</extracomment>
        <translation>Aktualisierung wird heruntergeladen... </translation>
    </message>
    <message>
        <source>Update package download failed or timed out</source>
        <translation>Download des Aktualisierungspakets fehlgeschlagen oder Zeitüberschreitung</translation>
    </message>
    <message>
        <source>Downloaded update package is too small and may be corrupted</source>
        <translation>Das heruntergeladene Aktualisierungspaket ist zu klein und möglicherweise beschädigt</translation>
    </message>
    <message>
        <source>Security: manifest is missing SHA256 hash for app package. Cannot verify file integrity. App update aborted.</source>
        <translation>Sicherheit: Im Manifest fehlt der SHA256-Hash für das Anwendungspaket. Die Integrität der Datei kann nicht überprüft werden. Aktualisierung der Anwendung abgebrochen.</translation>
    </message>
    <message>
        <source>🔐 Verifying update package integrity...</source>
        <translation>🔐 Integrität des Aktualisierungspakets wird überprüft...</translation>
    </message>
    <message>
        <source>Update package failed SHA256 verification</source>
        <translation>Das Aktualisierungspaket hat die SHA256-Überprüfung nicht bestanden</translation>
    </message>
    <message>
        <source>Cannot create the update folder: %1</source>
        <translation>Der Aktualisierungsordner kann nicht erstellt werden: %1</translation>
    </message>
    <message>
        <source>📦 Preparing update package...</source>
        <translation>📦 Aktualisierungspaket wird vorbereitet...</translation>
    </message>
    <message>
        <source>❌ Update installation failed: %1</source>
        <translation>❌ Installation der Aktualisierung fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>📦 Update package downloaded successfully.
Automatic install support for this platform will be added later.</source>
        <translation>📦 Aktualisierungspaket erfolgreich heruntergeladen.
Die automatische Installation für diese Plattform wird später unterstützt.</translation>
    </message>
    <message>
        <source>⚠️ Tolbrin downloaded a verified update package.

The installer will now start. Save any work, then continue in the installer window.

Continue?</source>
        <translation>⚠️ Tolbrin hat ein überprüftes Aktualisierungspaket heruntergeladen.

Das Installationsprogramm wird jetzt gestartet. Speichern Sie Ihre Arbeit und fahren Sie dann im Fenster des Installationsprogramms fort.

Fortfahren?</translation>
    </message>
    <message>
        <source>Install Tolbrin Update</source>
        <translation>Tolbrin-Aktualisierung installieren</translation>
    </message>
    <message>
        <source>The installer could not be started</source>
        <translation>Das Installationsprogramm konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>⚠️ Update installation is only available for the packaged Windows version.</source>
        <translation>⚠️ Die Installation von Aktualisierungen ist nur für die paketierte Windows-Version verfügbar.</translation>
    </message>
    <message>
        <source>No MSI installer or tolbrin.exe was found in the downloaded update package.</source>
        <translation>Im heruntergeladenen Aktualisierungspaket wurde weder ein MSI-Installationsprogramm noch eine tolbrin.exe gefunden.</translation>
    </message>
    <message>
        <source>⚠️ Tolbrin will now close to install the update.

The application will restart automatically after the update.

Continue?</source>
        <translation>⚠️ Tolbrin wird jetzt geschlossen, um die Aktualisierung zu installieren.

Die Anwendung startet nach der Aktualisierung automatisch neu.

Fortfahren?</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Aktualisierung installieren</translation>
    </message>
    <message>
        <source>The update script could not be started</source>
        <translation>Das Aktualisierungsskript konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>Cannot rename %1: %2</source>
        <translation>%1 kann nicht umbenannt werden: %2</translation>
    </message>
    <message>
        <source>Cannot remove %1</source>
        <translation>%1 kann nicht entfernt werden</translation>
    </message>
    <message>
        <source>Cannot create a file in %1: %2</source>
        <translation>In %1 kann keine Datei erstellt werden: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>today</source>
        <extracomment>The age of a yt-dlp released today</extracomment>
        <translation>heute</translation>
    </message>
    <message numerus="yes">
        <source>%n day old</source>
        <translation>
            <numerusform>%n Tag alt</numerusform>
            <numerusform>%n Tage alt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days old</source>
        <translation>
            <numerusform>%n Tag alt</numerusform>
            <numerusform>%n Tage alt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n month old</source>
        <translation>
            <numerusform>%n Monat alt</numerusform>
            <numerusform>%n Monate alt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n months old</source>
        <translation>
            <numerusform>%n Monat alt</numerusform>
            <numerusform>%n Monate alt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n year old</source>
        <translation>
            <numerusform>%n Jahr alt</numerusform>
            <numerusform>%n Jahre alt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n years old</source>
        <translation>
            <numerusform>%n Jahr alt</numerusform>
            <numerusform>%n Jahre alt</numerusform>
        </translation>
    </message>
    <message>
        <source>configured path</source>
        <extracomment>Where an engine comes from: the path the configuration names</extracomment>
        <translation>konfigurierter Pfad</translation>
    </message>
    <message>
        <source>Tolbrin&apos;s engines folder</source>
        <translation>Tolbrins Engine-Ordner</translation>
    </message>
    <message>
        <source>system package</source>
        <extracomment>Where an engine comes from: a package of the operating system</extracomment>
        <translation>Systempaket</translation>
    </message>
    <message>
        <source>Tolbrin&apos;s bin folder</source>
        <translation>Tolbrins bin-Ordner</translation>
    </message>
    <message>
        <source>Engine update cancelled</source>
        <translation>Engine-Aktualisierung abgebrochen</translation>
    </message>
    <message>
        <source>Cannot create the engine folder %1</source>
        <translation>Der Engine-Ordner %1 kann nicht erstellt werden</translation>
    </message>
    <message>
        <source>The release has no %1, so %2 cannot be verified. Nothing was installed.</source>
        <extracomment>%1 is a checksum file&apos;s name, %2 an engine&apos;s name</extracomment>
        <translation>Das Release enthält keine Datei %1, daher kann %2 nicht überprüft werden. Es wurde nichts installiert.</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>%1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 has no checksum for %2. Nothing was installed.</source>
        <translation>%1 enthält keine Prüfsumme für %2. Es wurde nichts installiert.</translation>
    </message>
    <message>
        <source>Cannot create a temporary folder in %1</source>
        <translation>In %1 kann kein temporärer Ordner erstellt werden</translation>
    </message>
    <message>
        <source>Tolbrin Engine Update</source>
        <translation>Tolbrin-Engine-Aktualisierung</translation>
    </message>
    <message>
        <source>Downloading %1...</source>
        <translation>%1 wird heruntergeladen...</translation>
    </message>
    <message>
        <source>Downloading %1... </source>
        <extracomment>Followed by the percent done; %1 is an engine&apos;s name</extracomment>
        <translation>%1 wird heruntergeladen... </translation>
    </message>
    <message>
        <source>%1 download failed: %2</source>
        <translation>Download von %1 fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>🔐 Verifying %1...</source>
        <translation>🔐 %1 wird überprüft...</translation>
    </message>
    <message>
        <source>%1 failed SHA256 verification. Nothing was installed.</source>
        <translation>%1 hat die SHA256-Überprüfung nicht bestanden. Es wurde nichts installiert.</translation>
    </message>
    <message>
        <source>Cannot unpack %1</source>
        <translation>%1 kann nicht entpackt werden</translation>
    </message>
    <message>
        <source>%1 holds no %2. Nothing was installed.</source>
        <translation>%1 enthält kein %2. Es wurde nichts installiert.</translation>
    </message>
    <message>
        <source>The downloaded %1 does not run here. Nothing was installed.</source>
        <translation>Die heruntergeladene Datei %1 lässt sich hier nicht ausführen. Es wurde nichts installiert.</translation>
    </message>
    <message>
        <source>yt-dlp from its releases needs python3, which was not found on this computer. Install python3, then try again.</source>
        <translation>yt-dlp aus den Releases benötigt python3, das auf diesem Computer nicht gefunden wurde. Installieren Sie python3 und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>Deno publishes no build for this computer.</source>
        <translation>Deno bietet keinen Build für diesen Computer an.</translation>
    </message>
    <message>
        <source>🔄 Checking yt-dlp&apos;s latest release...</source>
        <translation>🔄 Aktuelles yt-dlp-Release wird geprüft...</translation>
    </message>
    <message>
        <source>❌ Engine update failed: %1</source>
        <translation>❌ Engine-Aktualisierung fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>🔄 Checking Deno&apos;s latest release...</source>
        <translation>🔄 Aktuelles Deno-Release wird geprüft...</translation>
    </message>
    <message>
        <source>%1: not updated (%2)</source>
        <extracomment>%1 is an engine&apos;s name, %2 why it was not updated</extracomment>
        <translation>%1: nicht aktualisiert (%2)</translation>
    </message>
    <message>
        <source>%1: %2 installed</source>
        <extracomment>%1 is an engine&apos;s name, %2 its version</extracomment>
        <translation>%1: %2 installiert</translation>
    </message>
    <message>
        <source>%1: %2 (up to date)</source>
        <translation>%1: %2 (aktuell)</translation>
    </message>
    <message>
        <source>⚠️ Engines partly updated

%1</source>
        <translation>⚠️ Engines teilweise aktualisiert

%1</translation>
    </message>
    <message>
        <source>✅ Tolbrin engines are already up to date

%1</source>
        <translation>✅ Tolbrin-Engines sind bereits auf dem neuesten Stand

%1</translation>
    </message>
    <message>
        <source>✅ Tolbrin engines installed successfully!

%1</source>
        <translation>✅ Tolbrin-Engines erfolgreich installiert!

%1</translation>
    </message>
    <message>
        <source>There is no engine folder</source>
        <translation>Es gibt keinen Engine-Ordner</translation>
    </message>
    <message>
        <source>There is no previous copy of %1</source>
        <translation>Es gibt keine vorherige Kopie von %1</translation>
    </message>
    <message>
        <source>Video downloading and metadata extraction</source>
        <translation>Videos herunterladen und Metadaten auslesen</translation>
    </message>
    <message>
        <source>Media conversion and processing</source>
        <translation>Medienkonvertierung und -verarbeitung</translation>
    </message>
    <message>
        <source>Media analysis and progress tracking</source>
        <translation>Medienanalyse und Fortschrittsverfolgung</translation>
    </message>
    <message>
        <source>YouTube JavaScript challenge solving</source>
        <translation>Lösen von YouTube-JavaScript-Challenges</translation>
    </message>
    <message>
        <source>✅ All 4 Tolbrin engines are installed and ready</source>
        <translation>✅ Alle 4 Tolbrin-Engines sind installiert und bereit</translation>
    </message>
    <message numerus="yes">
        <source>⚠️ %n of 4 required engines are available</source>
        <translation>
            <numerusform>⚠️ %n von 4 benötigten Engines ist verfügbar</numerusform>
            <numerusform>⚠️ %n von 4 benötigten Engines sind verfügbar</numerusform>
        </translation>
    </message>
    <message>
        <source>Click Recheck Engines for full details, or Update Engines to install the complete package.</source>
        <translation>Details: „Engines erneut prüfen“; ganzes Paket: „Engines aktualisieren“.</translation>
    </message>
    <message>
        <source>❌ Missing</source>
        <extracomment>An engine&apos;s line on the Engines tab when its program file was not found</extracomment>
        <translation>❌ Fehlt</translation>
    </message>
    <message>
        <source>⚠️ %1 — out of date</source>
        <extracomment>%1 is an engine&apos;s version, source and age</extracomment>
        <translation>⚠️ %1 — veraltet</translation>
    </message>
    <message>
        <source>🔄 Checking Tolbrin engine update manifest...</source>
        <translation>🔄 Manifest für Tolbrin-Engine-Aktualisierungen wird geprüft...</translation>
    </message>
    <message>
        <source>✅ Tolbrin engines are already up to date</source>
        <translation>✅ Tolbrin-Engines sind bereits auf dem neuesten Stand</translation>
    </message>
    <message>
        <source>⬇ Downloading Tolbrin engines %1...</source>
        <translation>⬇ Tolbrin-Engines %1 werden heruntergeladen...</translation>
    </message>
    <message>
        <source>Downloading Tolbrin engine package...</source>
        <translation>Tolbrin-Engine-Paket wird heruntergeladen...</translation>
    </message>
    <message>
        <source>Downloading Tolbrin engines... </source>
        <extracomment>Followed by the percent done</extracomment>
        <translation>Tolbrin-Engines werden heruntergeladen... </translation>
    </message>
    <message>
        <source>Engine bundle download failed or timed out</source>
        <translation>Download des Engine-Pakets fehlgeschlagen oder Zeitüberschreitung</translation>
    </message>
    <message>
        <source>Downloaded engine package is too small or corrupted</source>
        <translation>Das heruntergeladene Engine-Paket ist zu klein oder beschädigt</translation>
    </message>
    <message>
        <source>Security: manifest is missing SHA256 hash for engine package. Cannot verify file integrity. Engine update aborted.</source>
        <translation>Sicherheit: Im Manifest fehlt der SHA256-Hash für das Engine-Paket. Die Integrität der Datei kann nicht überprüft werden. Engine-Aktualisierung abgebrochen.</translation>
    </message>
    <message>
        <source>🔐 Verifying engine package...</source>
        <translation>🔐 Engine-Paket wird überprüft...</translation>
    </message>
    <message>
        <source>Engine package failed SHA256 verification</source>
        <translation>Das Engine-Paket hat die SHA256-Überprüfung nicht bestanden</translation>
    </message>
    <message>
        <source>Cannot create a temporary folder: %1</source>
        <translation>Temporärer Ordner kann nicht erstellt werden: %1</translation>
    </message>
    <message>
        <source>📦 Installing Tolbrin engines...</source>
        <translation>📦 Tolbrin-Engines werden installiert...</translation>
    </message>
    <message>
        <source>Unsupported engine package type. Use .zip, .tar.gz, or .tgz.</source>
        <translation>Nicht unterstützter Engine-Pakettyp. Verwenden Sie .zip, .tar.gz oder .tgz.</translation>
    </message>
    <message>
        <source>Engine package is incomplete. Missing: %1</source>
        <translation>Das Engine-Paket ist unvollständig. Es fehlt: %1</translation>
    </message>
    <message>
        <source>Failed to replace %1 safely</source>
        <translation>%1 konnte nicht sicher ersetzt werden</translation>
    </message>
    <message>
        <source>✅ Tolbrin engines installed successfully!

yt-dlp: %1
FFmpeg: %2
FFprobe: %3
Deno: %4</source>
        <extracomment>%1 to %4 are where yt-dlp, FFmpeg, FFprobe and Deno were installed</extracomment>
        <translation>✅ Tolbrin-Engines erfolgreich installiert!

yt-dlp: %1
FFmpeg: %2
FFprobe: %3
Deno: %4</translation>
    </message>
    <message>
        <source>⚠️ Tolbrin update information is not available yet. Please try again later.</source>
        <translation>⚠️ Informationen zu Tolbrin-Aktualisierungen sind noch nicht verfügbar. Bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>Manifest is not valid UTF-8 text</source>
        <translation>Das Manifest ist kein gültiger UTF-8-Text</translation>
    </message>
    <message>
        <source>%1 at offset %2</source>
        <extracomment>%1 is what the JSON reader found wrong, %2 where</extracomment>
        <translation>%1 an Position %2</translation>
    </message>
    <message>
        <source>Manifest root must be a JSON object</source>
        <translation>Die Wurzel des Manifests muss ein JSON-Objekt sein</translation>
    </message>
    <message>
        <source>Manifest missing latest_version</source>
        <translation>Im Manifest fehlt latest_version</translation>
    </message>
    <message>
        <source>Manifest missing packages object</source>
        <translation>Im Manifest fehlt das Objekt packages</translation>
    </message>
    <message>
        <source>❌ Update check failed: %1</source>
        <translation>❌ Suche nach Aktualisierungen fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Update manifest address is not configured</source>
        <translation>Die Adresse des Aktualisierungsmanifests ist nicht konfiguriert</translation>
    </message>
    <message>
        <source>Update manifest address must be an https address</source>
        <translation>Die Adresse des Aktualisierungsmanifests muss eine https-Adresse sein</translation>
    </message>
    <message>
        <source>Manifest response incomplete: expected %1 bytes, received %2</source>
        <translation>Manifest-Antwort unvollständig: %1 Bytes erwartet, %2 empfangen</translation>
    </message>
    <message>
        <source>No update package found for platform: %1</source>
        <translation>Kein Aktualisierungspaket für die Plattform gefunden: %1</translation>
    </message>
    <message>
        <source>Package URL missing for platform: %1</source>
        <translation>Paket-URL für die Plattform fehlt: %1</translation>
    </message>
    <message>
        <source>Manifest engines section is missing or invalid</source>
        <translation>Der Abschnitt engines im Manifest fehlt oder ist ungültig</translation>
    </message>
    <message>
        <source>Engine not found in manifest: %1</source>
        <translation>Engine nicht im Manifest gefunden: %1</translation>
    </message>
    <message>
        <source>No %1 package found for platform: %2</source>
        <extracomment>%1 is an engine&apos;s name in the manifest, %2 a platform key such as linux_x64</extracomment>
        <translation>Kein %1-Paket für die Plattform gefunden: %2</translation>
    </message>
    <message>
        <source>%1 URL missing for platform: %2</source>
        <translation>%1-URL für die Plattform fehlt: %2</translation>
    </message>
    <message>
        <source>%1%
Downloaded: %2 MB / %3 MB</source>
        <extracomment>%1 is the percent done, %2 and %3 megabytes downloaded and in all</extracomment>
        <translation>%1%
Heruntergeladen: %2 MB / %3 MB</translation>
    </message>
    <message>
        <source>0%
Downloaded: %1 MB</source>
        <extracomment>%1 is the megabytes downloaded so far (the size is not known)</extracomment>
        <translation>0%
Heruntergeladen: %1 MB</translation>
    </message>
    <message>
        <source>Package address must be an https address</source>
        <translation>Die Paketadresse muss eine https-Adresse sein</translation>
    </message>
    <message>
        <source>Download cancelled</source>
        <translation>Download abgebrochen</translation>
    </message>
    <message>
        <source>Download incomplete. Expected %1 bytes, received %2 bytes.</source>
        <translation>Download unvollständig. %1 Bytes erwartet, %2 Bytes empfangen.</translation>
    </message>
    <message>
        <source>Could not open archive: %1</source>
        <translation>Archiv konnte nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>Unsafe %1 entry blocked: %2</source>
        <extracomment>%1 is &quot;ZIP&quot; or &quot;TAR&quot;, %2 the refused entry&apos;s name</extracomment>
        <translation>Unsicherer %1-Eintrag blockiert: %2</translation>
    </message>
    <message>
        <source>Archive holds too many entries</source>
        <translation>Das Archiv enthält zu viele Einträge</translation>
    </message>
    <message>
        <source>Could not read archive: %1</source>
        <translation>Archiv konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Cannot enter %1: %2</source>
        <translation>Wechsel in %1 nicht möglich: %2</translation>
    </message>
    <message>
        <source>Could not extract %1: %2</source>
        <translation>%1 konnte nicht entpackt werden: %2</translation>
    </message>
    <message>
        <source>Archive expands beyond the allowed size</source>
        <translation>Das entpackte Archiv überschreitet die zulässige Größe</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Could not finish %1: %2</source>
        <translation>%1 konnte nicht abgeschlossen werden: %2</translation>
    </message>
    <message>
        <source>Cannot create %1</source>
        <translation>%1 kann nicht erstellt werden</translation>
    </message>
    <message>
        <source>Tolbrin found one or more available updates.</source>
        <translation>Tolbrin hat eine oder mehrere verfügbare Aktualisierungen gefunden.</translation>
    </message>
    <message>
        <source>APPLICATION UPDATE
Current: v%1
Available: v%2

Open Settings → Tools and click &apos;Check for Updates&apos;.</source>
        <extracomment>%1 and %2 are version numbers</extracomment>
        <translation>ANWENDUNGSAKTUALISIERUNG
Aktuell: v%1
Verfügbar: v%2

Öffnen Sie Einstellungen → Werkzeuge und klicken Sie auf „Nach Aktualisierungen suchen“.</translation>
    </message>
    <message>
        <source>ENGINE UPDATE
Open Settings → Engines and click &apos;Update Engines&apos;.</source>
        <translation>ENGINE-AKTUALISIERUNG
Öffnen Sie Einstellungen → Engines und klicken Sie auf „Engines aktualisieren“.</translation>
    </message>
    <message>
        <source>ENGINE UPDATE
Available bundle: %1

Open Settings → Engines and click &apos;Update Engines&apos;.</source>
        <extracomment>%1 is the engine bundle&apos;s version</extracomment>
        <translation>ENGINE-AKTUALISIERUNG
Verfügbares Paket: %1

Öffnen Sie Einstellungen → Engines und klicken Sie auf „Engines aktualisieren“.</translation>
    </message>
    <message>
        <source>Nothing has been downloaded or installed automatically.</source>
        <translation>Es wurde nichts automatisch heruntergeladen oder installiert.</translation>
    </message>
    <message>
        <source>Tolbrin Updates Available</source>
        <translation>Tolbrin-Aktualisierungen verfügbar</translation>
    </message>
    <message>
        <source>&lt;update server&gt;</source>
        <extracomment>Stands for the update server&apos;s address, which error texts do not show</extracomment>
        <translation>&lt;Aktualisierungsserver&gt;</translation>
    </message>
    <message>
        <source>HTTP error %1</source>
        <translation>HTTP-Fehler %1</translation>
    </message>
    <message>
        <source>HTTP error %1 (%2)</source>
        <extracomment>%1 is the status number, %2 the server&apos;s words for it</extracomment>
        <translation>HTTP-Fehler %1 (%2)</translation>
    </message>
    <message>
        <source>Response is larger than %1 bytes</source>
        <translation>Die Antwort ist größer als %1 Bytes</translation>
    </message>
    <message>
        <source>Only https addresses are allowed</source>
        <translation>Nur https-Adressen sind zulässig</translation>
    </message>
    <message>
        <source>Transfer stopped</source>
        <translation>Übertragung abgebrochen</translation>
    </message>
    <message>
        <source>The read operation timed out</source>
        <translation>Zeitüberschreitung beim Lesen</translation>
    </message>
    <message>
        <source>Connection timed out</source>
        <translation>Zeitüberschreitung der Verbindung</translation>
    </message>
    <message>
        <source>No response from the server</source>
        <translation>Keine Antwort vom Server</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
</context>
<context>
    <name>UpdateWorker</name>
    <message>
        <source>❌ Update failed: %1</source>
        <translation>❌ Aktualisierung fehlgeschlagen: %1</translation>
    </message>
</context>
<context>
    <name>UrlImport</name>
    <message>
        <source>the file is not UTF-8 text</source>
        <extracomment>Why a file of URLs cannot be imported, after &quot;Error importing URLs: &quot;.</extracomment>
        <translation>die Datei ist kein UTF-8-Text</translation>
    </message>
    <message>
        <source>the file holds binary data, not text</source>
        <translation>die Datei enthält Binärdaten, keinen Text</translation>
    </message>
</context>
<context>
    <name>VideoInfoFetch</name>
    <message>
        <source>Video info fetch error: %1</source>
        <translation>Fehler beim Abrufen der Videoinformationen: %1</translation>
    </message>
    <message>
        <source>Video information fetch timed out after %1 seconds.</source>
        <translation>Zeitüberschreitung beim Abrufen der Videoinformationen nach %1 Sekunden.</translation>
    </message>
    <message>
        <source>Video information fetch timed out after %1 seconds. Please update the video engine or try again later.</source>
        <translation>Zeitüberschreitung beim Abrufen der Videoinformationen nach %1 Sekunden. Bitte aktualisieren Sie die Video-Engine oder versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>yt-dlp info error: %1</source>
        <translation>yt-dlp-Informationsfehler: %1</translation>
    </message>
    <message>
        <source>yt-dlp returned no video information.</source>
        <translation>yt-dlp hat keine Videoinformationen zurückgegeben.</translation>
    </message>
    <message>
        <source>Video info fetch error: the engine&apos;s answer is not a JSON object</source>
        <translation>Fehler beim Abrufen der Videoinformationen: Die Antwort der Engine ist kein JSON-Objekt</translation>
    </message>
    <message>
        <source>Playlist is empty or private.</source>
        <translation>Playlist ist leer oder privat.</translation>
    </message>
    <message>
        <source>Video info fetch error: the playlist&apos;s first entry is not a video</source>
        <translation>Fehler beim Abrufen der Videoinformationen: Der erste Eintrag der Playlist ist kein Video</translation>
    </message>
</context>
<context>
    <name>VideoInfoWorker</name>
    <message>
        <source>Video URL is empty.</source>
        <translation>Video-URL ist leer.</translation>
    </message>
    <message>
        <source>Video URL must start with http:// or https://.</source>
        <translation>Video-URL muss mit http:// oder https:// beginnen.</translation>
    </message>
    <message>
        <source>Error fetching video info: %1</source>
        <extracomment>%1: what failed, as &quot;Video URL is empty.&quot;</extracomment>
        <translation>Fehler beim Abrufen der Videoinformationen: %1</translation>
    </message>
    <message>
        <source>the cookies file</source>
        <translation>die Cookie-Datei</translation>
    </message>
</context>
</TS>
