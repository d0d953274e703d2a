<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>AddUrlPage</name>
    <message>
        <source>🔍  Validate URL</source>
        <translation>🔍  Validar URL</translation>
    </message>
    <message>
        <source>🔍 Validate URL</source>
        <translation>🔍 Validar URL</translation>
    </message>
    <message>
        <source>Add Video URLs</source>
        <translation>Añadir URL de vídeos</translation>
    </message>
    <message>
        <source>Toggle Dark Mode</source>
        <translation>Alternar modo oscuro</translation>
    </message>
    <message>
        <source>🎬 Download Videos Faster With Tolbrin</source>
        <translation>🎬 Descargue vídeos más rápido con Tolbrin</translation>
    </message>
    <message>
        <source>Paste a video URL to download videos, playlists, audio, shorts, reels, and more.</source>
        <translation>Pegue la URL de un vídeo para descargar vídeos, listas de reproducción, audio, shorts, reels y más.</translation>
    </message>
    <message>
        <source>Paste video URL here (YouTube, Vimeo, TikTok, Instagram, etc.)...</source>
        <translation>Pegue aquí la URL del vídeo (YouTube, Vimeo, TikTok, Instagram, etc.)...</translation>
    </message>
    <message>
        <source>Video URL</source>
        <translation>URL del vídeo</translation>
    </message>
    <message>
        <source>Enter validates the URL, or adds it to the queue once its preview is shown; Ctrl+V pastes a URL here from anywhere in the window</source>
        <translation>Enter valida la URL o, cuando ya se muestra su vista previa, la añade a la cola; Ctrl+V pega aquí una URL desde cualquier parte de la ventana</translation>
    </message>
    <message>
        <source>Validating</source>
        <extracomment>The busy bar while a URL is being checked.</extracomment>
        <translation>Validando</translation>
    </message>
    <message>
        <source>⚡  Quick Add</source>
        <translation>⚡  Añadir rápido</translation>
    </message>
    <message>
        <source>Add URL without validation for faster queueing</source>
        <translation>Añadir la URL sin validarla para ponerla en cola más rápido</translation>
    </message>
    <message>
        <source>Quick Add</source>
        <translation>Añadir rápido</translation>
    </message>
    <message>
        <source>Check the URL and show video details before adding</source>
        <translation>Comprobar la URL y mostrar los detalles del vídeo antes de añadirlo</translation>
    </message>
    <message>
        <source>Validate URL</source>
        <translation>Validar URL</translation>
    </message>
    <message>
        <source>❌  Cancel</source>
        <extracomment>Stops the validation of the URL.</extracomment>
        <translation>❌  Cancelar</translation>
    </message>
    <message>
        <source>Cancel validation</source>
        <translation>Cancelar validación</translation>
    </message>
    <message>
        <source>📋  Batch Download</source>
        <translation>📋  Descarga por lotes</translation>
    </message>
    <message>
        <source>Paste or import multiple video URLs</source>
        <translation>Pegar o importar varias URL de vídeo</translation>
    </message>
    <message>
        <source>Batch Download</source>
        <translation>Descarga por lotes</translation>
    </message>
    <message>
        <source>📎 Monitor Clipboard</source>
        <translation>📎 Supervisar portapapeles</translation>
    </message>
    <message>
        <source>Automatically detect video URLs from clipboard</source>
        <translation>Detectar automáticamente URL de vídeo en el portapapeles</translation>
    </message>
    <message>
        <source>Queue Ready</source>
        <translation>Cola lista</translation>
    </message>
    <message>
        <source>Add single videos or batches</source>
        <translation>Añada vídeos sueltos o por lotes</translation>
    </message>
    <message>
        <source>Fast Validation</source>
        <translation>Validación rápida</translation>
    </message>
    <message>
        <source>Preview videos before download</source>
        <translation>Vista previa de los vídeos antes de descargarlos</translation>
    </message>
    <message>
        <source>Flexible Formats</source>
        <translation>Formatos flexibles</translation>
    </message>
    <message>
        <source>Video and audio output options</source>
        <translation>Opciones de salida de vídeo y audio</translation>
    </message>
    <message>
        <source>📹 Video Preview</source>
        <translation>📹 Vista previa del vídeo</translation>
    </message>
    <message>
        <source>Video thumbnail</source>
        <translation>Miniatura del vídeo</translation>
    </message>
    <message>
        <source>➕  Add to Queue</source>
        <translation>➕  Añadir a la cola</translation>
    </message>
    <message>
        <source>Add to Queue</source>
        <translation>Añadir a la cola</translation>
    </message>
    <message>
        <source>❌  Clear</source>
        <extracomment>Clears the preview of the validated video.</extracomment>
        <translation>❌  Borrar</translation>
    </message>
    <message>
        <source>Clear preview</source>
        <translation>Borrar vista previa</translation>
    </message>
    <message>
        <source>No video selected yet</source>
        <translation>Aún no hay ningún vídeo seleccionado</translation>
    </message>
    <message>
        <source>Validate a URL to preview title, channel, duration, and thumbnail.</source>
        <translation>Valide una URL para ver el título, el canal, la duración y la miniatura.</translation>
    </message>
    <message>
        <source>⚙️ Download Settings</source>
        <translation>⚙️ Ajustes de descarga</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Calidad</translation>
    </message>
    <message>
        <source>Output Folder</source>
        <translation>Carpeta de salida</translation>
    </message>
    <message>
        <source>Select download folder...</source>
        <translation>Seleccione la carpeta de descargas...</translation>
    </message>
    <message>
        <source>📁  Browse</source>
        <extracomment>Chooses the output folder.</extracomment>
        <translation>📁  Examinar</translation>
    </message>
    <message>
        <source>Browse for the output folder</source>
        <translation>Elegir la carpeta de salida</translation>
    </message>
    <message>
        <source>📂  Open</source>
        <extracomment>Opens the output folder in the file manager.</extracomment>
        <translation>📂  Abrir</translation>
    </message>
    <message>
        <source>Open the output folder</source>
        <translation>Abrir la carpeta de salida</translation>
    </message>
    <message>
        <source>🎵 Convert to MP3 after download</source>
        <translation>🎵 Convertir a MP3 tras la descarga</translation>
    </message>
    <message>
        <source>More options ▸</source>
        <translation>Más opciones ▸</translation>
    </message>
    <message>
        <source>More download options</source>
        <translation>Más opciones de descarga</translation>
    </message>
    <message>
        <source>Cookies, subtitles, SponsorBlock, embedding, the file name, a section and a rate limit for the downloads added next</source>
        <translation>Cookies, subtítulos, SponsorBlock, incrustación, el nombre de archivo, un fragmento y un límite de velocidad para las próximas descargas que se añadan</translation>
    </message>
    <message>
        <source>More options ▾</source>
        <translation>Más opciones ▾</translation>
    </message>
    <message>
        <source>No output folder selected</source>
        <translation>No se ha seleccionado ninguna carpeta de salida</translation>
    </message>
    <message>
        <source>Output folder does not exist</source>
        <translation>La carpeta de salida no existe</translation>
    </message>
    <message>
        <source>Error opening output folder: no file manager could open %1</source>
        <translation>Error al abrir la carpeta de salida: ningún gestor de archivos pudo abrir %1</translation>
    </message>
    <message>
        <source>📁 Opened output folder</source>
        <translation>📁 Carpeta de salida abierta</translation>
    </message>
    <message>
        <source>Select Download Folder</source>
        <translation>Seleccionar carpeta de descargas</translation>
    </message>
    <message>
        <source>📁 Output folder set to: %1</source>
        <translation>📁 Carpeta de salida establecida: %1</translation>
    </message>
    <message>
        <source>Please enter a video URL</source>
        <translation>Introduzca la URL de un vídeo</translation>
    </message>
    <message>
        <source>✅ Added to queue (no validation)</source>
        <translation>✅ Añadido a la cola (sin validar)</translation>
    </message>
    <message>
        <source>Batch URL validation is still running. Wait for it to finish or cancel it before validating one URL.</source>
        <translation>La validación de URL por lotes aún está en curso. Espere a que termine o cancélela antes de validar una URL.</translation>
    </message>
    <message>
        <source>Please enter a valid URL starting with http:// or https://</source>
        <translation>Introduzca una URL válida que empiece por http:// o https://</translation>
    </message>
    <message>
        <source>⚠️ Enter the address of a video in the URL field to test the cookies with it.</source>
        <translation>⚠️ Introduzca la dirección de un vídeo en el campo URL para probar las cookies con ella.</translation>
    </message>
    <message>
        <source>🍪 Testing the cookies with this address…</source>
        <translation>🍪 Probando las cookies con esta dirección…</translation>
    </message>
    <message>
        <source>🍪 Testing the cookies…</source>
        <translation>🍪 Probando las cookies…</translation>
    </message>
    <message>
        <source>Video or Playlist</source>
        <translation>Vídeo o lista de reproducción</translation>
    </message>
    <message>
        <source>This address shows a video as part of a playlist.

Download only this video, or choose from the whole playlist?</source>
        <translation>Esta dirección muestra un vídeo como parte de una lista de reproducción.

¿Desea descargar solo este vídeo o elegir de toda la lista?</translation>
    </message>
    <message>
        <source>This Video</source>
        <translation>Este vídeo</translation>
    </message>
    <message>
        <source>Download only this video</source>
        <translation>Descargar solo este vídeo</translation>
    </message>
    <message>
        <source>Whole Playlist</source>
        <translation>Toda la lista</translation>
    </message>
    <message>
        <source>Choose from the whole playlist</source>
        <translation>Elegir de toda la lista de reproducción</translation>
    </message>
    <message>
        <source>Each entry downloads as %1, %2, converted to MP3 into %3 (the download settings of the Add URL page).</source>
        <extracomment>%1 is a format such as MP4, %2 a quality such as 720p, %3 the download folder.</extracomment>
        <translation>Cada elemento se descarga como %1, %2, convertido a MP3, en %3 (los ajustes de descarga de la página Añadir URL).</translation>
    </message>
    <message>
        <source>Each entry downloads as %1, %2 into %3 (the download settings of the Add URL page).</source>
        <translation>Cada elemento se descarga como %1, %2 en %3 (los ajustes de descarga de la página Añadir URL).</translation>
    </message>
    <message>
        <source>the playlist</source>
        <translation>la lista de reproducción</translation>
    </message>
    <message numerus="yes">
        <source>📃 %n entries of &quot;%1&quot; go into the queue</source>
        <extracomment>%n counts the entries; %1 is the list&apos;s title.</extracomment>
        <translation>
            <numerusform>📃 %n elemento de «%1» pasa a la cola</numerusform>
            <numerusform>📃 %n elementos de «%1» pasan a la cola</numerusform>
        </translation>
    </message>
    <message>
        <source>Playlist download cancelled</source>
        <translation>Descarga de la lista de reproducción cancelada</translation>
    </message>
    <message>
        <source>📃 Choose the entries of the playlist to download</source>
        <translation>📃 Elija los elementos de la lista de reproducción que desea descargar</translation>
    </message>
    <message>
        <source>🔍 Still validating the URL, please wait.</source>
        <translation>🔍 Aún se está validando la URL; espere, por favor.</translation>
    </message>
    <message>
        <source>📋 The clipboard holds no text to paste</source>
        <translation>📋 El portapapeles no contiene texto para pegar</translation>
    </message>
    <message>
        <source>📋 URL pasted: press Enter to validate it</source>
        <translation>📋 URL pegada: pulse Enter para validarla</translation>
    </message>
    <message>
        <source>🔍 Validating...</source>
        <translation>🔍 Validando...</translation>
    </message>
    <message>
        <source>🔍 Validating URL, please wait.</source>
        <translation>🔍 Validando la URL; espere, por favor.</translation>
    </message>
    <message>
        <source>⚠️ URL validation failed. %1</source>
        <extracomment>%1 advises what to do about an old engine.</extracomment>
        <translation>⚠️ Error al validar la URL. %1</translation>
    </message>
    <message>
        <source>yt-dlp Is Out of Date</source>
        <translation>yt-dlp está desactualizado</translation>
    </message>
    <message>
        <source>⚠️ URL validation failed.

%1</source>
        <translation>⚠️ Error al validar la URL.

%1</translation>
    </message>
    <message>
        <source>⬇ Update yt-dlp</source>
        <translation>⬇ Actualizar yt-dlp</translation>
    </message>
    <message>
        <source>Update yt-dlp</source>
        <translation>Actualizar yt-dlp</translation>
    </message>
    <message>
        <source>Not Now</source>
        <extracomment>Leaves the engine as it is for now.</extracomment>
        <translation>Ahora no</translation>
    </message>
    <message>
        <source>URL validation failed. Check internet or try Quick Add.</source>
        <translation>Error al validar la URL. Compruebe la conexión a internet o pruebe con Añadir rápido.</translation>
    </message>
    <message>
        <source>✅ Video validated successfully!</source>
        <translation>✅ ¡Vídeo validado correctamente!</translation>
    </message>
    <message>
        <source>Validation cancelled</source>
        <translation>Validación cancelada</translation>
    </message>
    <message>
        <source>✅ Added to download queue!</source>
        <translation>✅ ¡Añadido a la cola de descargas!</translation>
    </message>
    <message>
        <source>Preview cleared</source>
        <translation>Vista previa borrada</translation>
    </message>
    <message numerus="yes">
        <source>📃 Listing %n playlist(s): their entries go into the queue as they are found</source>
        <translation>
            <numerusform>📃 Listando %n lista de reproducción: sus elementos pasan a la cola a medida que se encuentran</numerusform>
            <numerusform>📃 Listando %n listas de reproducción: sus elementos pasan a la cola a medida que se encuentran</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>✅ Added %n URL(s). ⚠️ Skipped %1 duplicate/skipped URL(s).</source>
        <extracomment>%n counts the URLs added, %1 those skipped.</extracomment>
        <translation>
            <numerusform>✅ %n URL añadida. ⚠️ URL duplicadas u omitidas: %1.</numerusform>
            <numerusform>✅ %n URL añadidas. ⚠️ URL duplicadas u omitidas: %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>✅ Added %n URL(s). Downloads will start automatically.</source>
        <translation>
            <numerusform>✅ %n URL añadida. La descarga empezará automáticamente.</numerusform>
            <numerusform>✅ %n URL añadidas. Las descargas empezarán automáticamente.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>⚠️ No new URLs added. %n duplicate/skipped URL(s).</source>
        <translation>
            <numerusform>⚠️ No se añadieron URL nuevas. %n URL duplicada u omitida.</numerusform>
            <numerusform>⚠️ No se añadieron URL nuevas. %n URL duplicadas u omitidas.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AddUrlView</name>
    <message>
        <source>Unknown</source>
        <extracomment>A video&apos;s duration or uploader that the site does not tell.</extracomment>
        <translation>Desconocido</translation>
    </message>
    <message>
        <source>👤 %1 • ⏱️ %2 • 👁️ %3 views</source>
        <extracomment>%1 is the uploader, %2 the duration, %3 the number of views with its digits grouped.</extracomment>
        <translation>👤 %1 • ⏱️ %2 • 👁️ %3 visualizaciones</translation>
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
        <translation>📎 Supervisión del portapapeles activada</translation>
    </message>
    <message>
        <source>📎 Clipboard monitoring disabled</source>
        <translation>📎 Supervisión del portapapeles desactivada</translation>
    </message>
</context>
<context>
    <name>AppDialogs</name>
    <message>
        <source>About Tolbrin</source>
        <translation>Acerca de Tolbrin</translation>
    </message>
    <message>
        <source>Tolbrin Media Downloader &amp; Converter</source>
        <translation>Tolbrin: descargador y convertidor multimedia</translation>
    </message>
    <message>
        <source>Fast, reliable media downloading and conversion for videos, audio, playlists, shorts, reels, and more.</source>
        <translation>Descarga y conversión multimedia rápidas y fiables para vídeos, audio, listas de reproducción, shorts, reels y más.</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versión %1</translation>
    </message>
    <message>
        <source>Tolbrin combines powerful download engines, media conversion tools, queue management, history, statistics, clipboard detection, and import/export features inside one professional desktop application.</source>
        <translation>Tolbrin reúne potentes motores de descarga, herramientas de conversión multimedia, gestión de la cola, historial, estadísticas, detección del portapapeles y funciones de importación/exportación en una aplicación de escritorio profesional.</translation>
    </message>
    <message>
        <source>Core Technology</source>
        <translation>Tecnología principal</translation>
    </message>
    <message>
        <source>• yt-dlp — downloads and metadata</source>
        <translation>• yt-dlp — descargas y metadatos</translation>
    </message>
    <message>
        <source>• FFmpeg — conversion and processing</source>
        <translation>• FFmpeg — conversión y procesamiento</translation>
    </message>
    <message>
        <source>• FFprobe — media analysis</source>
        <translation>• FFprobe — análisis multimedia</translation>
    </message>
    <message>
        <source>• Deno — JavaScript challenge runtime</source>
        <translation>• Deno — entorno de ejecución para los desafíos de JavaScript</translation>
    </message>
    <message>
        <source>• Qt — cross-platform user interface</source>
        <translation>• Qt — interfaz de usuario multiplataforma</translation>
    </message>
    <message>
        <source>Tolbrin Highlights</source>
        <translation>Funciones destacadas de Tolbrin</translation>
    </message>
    <message>
        <source>📥 Download</source>
        <translation>📥 Descargar</translation>
    </message>
    <message>
        <source>Videos and playlists</source>
        <translation>Vídeos y listas de reproducción</translation>
    </message>
    <message>
        <source>Shorts and reels</source>
        <translation>Shorts y reels</translation>
    </message>
    <message>
        <source>Batch and clipboard URLs</source>
        <translation>URL por lotes y del portapapeles</translation>
    </message>
    <message>
        <source>🎬 Convert</source>
        <translation>🎬 Convertir</translation>
    </message>
    <message>
        <source>Video and audio formats</source>
        <translation>Formatos de vídeo y audio</translation>
    </message>
    <message>
        <source>Quality presets</source>
        <translation>Perfiles de calidad</translation>
    </message>
    <message>
        <source>High-speed FFmpeg processing</source>
        <translation>Procesamiento de alta velocidad con FFmpeg</translation>
    </message>
    <message>
        <source>📊 Manage</source>
        <translation>📊 Gestionar</translation>
    </message>
    <message>
        <source>Queue and download history</source>
        <translation>Cola e historial de descargas</translation>
    </message>
    <message>
        <source>Statistics and import/export</source>
        <translation>Estadísticas e importación/exportación</translation>
    </message>
    <message>
        <source>Application and engine updates</source>
        <translation>Actualizaciones de la aplicación y de los motores</translation>
    </message>
    <message>
        <source>Developed and published by %1 · %2</source>
        <extracomment>%1 is the publisher&apos;s name, %2 its web address</extracomment>
        <translation>Desarrollado y publicado por %1 · %2</translation>
    </message>
    <message>
        <source>Close</source>
        <extracomment>Closes the About dialog</extracomment>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>AppNavigation</name>
    <message>
        <source>Shortcut: %1</source>
        <translation>Atajo: %1</translation>
    </message>
    <message>
        <source>ADD URL</source>
        <translation>AÑADIR URL</translation>
    </message>
    <message>
        <source>Add new videos to download</source>
        <translation>Añadir vídeos nuevos para descargar</translation>
    </message>
    <message>
        <source>Add Video URL</source>
        <translation>Añadir URL de vídeo</translation>
    </message>
    <message>
        <source>QUEUE</source>
        <translation>COLA</translation>
    </message>
    <message>
        <source>Manage your download queue</source>
        <translation>Gestione su cola de descargas</translation>
    </message>
    <message>
        <source>Download Queue</source>
        <translation>Cola de descargas</translation>
    </message>
    <message>
        <source>CONVERTER</source>
        <translation>CONVERTIDOR</translation>
    </message>
    <message>
        <source>Convert video files to MP3</source>
        <translation>Convertir archivos de vídeo a MP3</translation>
    </message>
    <message>
        <source>File Converter</source>
        <translation>Convertidor de archivos</translation>
    </message>
    <message>
        <source>STATISTICS</source>
        <translation>ESTADÍSTICAS</translation>
    </message>
    <message>
        <source>View download statistics and progress</source>
        <translation>Ver estadísticas y progreso de las descargas</translation>
    </message>
    <message>
        <source>Statistics &amp; Analytics</source>
        <translation>Estadísticas y análisis</translation>
    </message>
    <message>
        <source>DOWNLOAD HISTORY</source>
        <translation>HISTORIAL DE DESCARGAS</translation>
    </message>
    <message>
        <source>View completed downloads</source>
        <translation>Ver descargas completadas</translation>
    </message>
    <message>
        <source>Download History</source>
        <translation>Historial de descargas</translation>
    </message>
    <message>
        <source>IMPORT/EXPORT</source>
        <translation>IMPORTAR/EXPORTAR</translation>
    </message>
    <message>
        <source>Import URLs from file or export queue</source>
        <translation>Importar URL desde un archivo o exportar la cola</translation>
    </message>
    <message>
        <source>Import/Export</source>
        <translation>Importar/exportar</translation>
    </message>
    <message>
        <source>⚙️  SETTINGS</source>
        <translation>⚙️  AJUSTES</translation>
    </message>
    <message>
        <source>Settings &amp; Preferences</source>
        <translation>Ajustes y preferencias</translation>
    </message>
</context>
<context>
    <name>AppNotifications</name>
    <message>
        <source>Show Tolbrin</source>
        <translation>Mostrar Tolbrin</translation>
    </message>
</context>
<context>
    <name>AppSettings</name>
    <message>
        <source>Settings &amp; Preferences</source>
        <translation>Ajustes y preferencias</translation>
    </message>
    <message>
        <source>Settings sections</source>
        <translation>Secciones de ajustes</translation>
    </message>
    <message>
        <source>🔄 Reset to Defaults</source>
        <translation>🔄 Restablecer valores predeterminados</translation>
    </message>
    <message>
        <source>Reset to Defaults</source>
        <translation>Restablecer valores predeterminados</translation>
    </message>
    <message>
        <source>💾 Save Settings</source>
        <translation>💾 Guardar ajustes</translation>
    </message>
    <message>
        <source>Save Settings</source>
        <translation>Guardar ajustes</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>⚙ General Preferences</source>
        <translation>⚙ Preferencias generales</translation>
    </message>
    <message>
        <source>Choose where Tolbrin saves downloads and control which update checks run when the application starts.</source>
        <translation>Elija dónde guarda Tolbrin las descargas y qué comprobaciones de actualizaciones se ejecutan al iniciar la aplicación.</translation>
    </message>
    <message>
        <source>Download Location</source>
        <translation>Ubicación de las descargas</translation>
    </message>
    <message>
        <source>Choose the default folder where Tolbrin saves completed downloads.</source>
        <translation>Elija la carpeta predeterminada en la que Tolbrin guarda las descargas completadas.</translation>
    </message>
    <message>
        <source>Default download directory</source>
        <translation>Carpeta de descargas predeterminada</translation>
    </message>
    <message>
        <source>📂 Browse</source>
        <extracomment>Opens a folder chooser for the download folder</extracomment>
        <translation>📂 Examinar</translation>
    </message>
    <message>
        <source>Browse for the default download directory</source>
        <translation>Elegir la carpeta de descargas predeterminada</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Actualizaciones</translation>
    </message>
    <message>
        <source>Application Updates</source>
        <translation>Actualizaciones de la aplicación</translation>
    </message>
    <message>
        <source>Notify you when a newer Tolbrin application version is available.</source>
        <translation>Le avisa cuando hay disponible una versión más reciente de la aplicación Tolbrin.</translation>
    </message>
    <message>
        <source>Check on startup</source>
        <translation>Comprobar al iniciar</translation>
    </message>
    <message>
        <source>Check for application updates on startup</source>
        <translation>Buscar actualizaciones de la aplicación al iniciar</translation>
    </message>
    <message>
        <source>Engine Updates</source>
        <translation>Actualizaciones de los motores</translation>
    </message>
    <message>
        <source>Notify you when a newer Tolbrin engine package is available.</source>
        <translation>Le avisa cuando hay disponible un paquete de motores de Tolbrin más reciente.</translation>
    </message>
    <message>
        <source>Check for engine updates on startup</source>
        <translation>Buscar actualizaciones de los motores al iniciar</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Descargas</translation>
    </message>
    <message>
        <source>📥 Download Preferences</source>
        <translation>📥 Preferencias de descarga</translation>
    </message>
    <message>
        <source>Control how Tolbrin handles the download queue and choose the default format and quality for new downloads.</source>
        <translation>Controle cómo gestiona Tolbrin la cola de descargas y elija el formato y la calidad predeterminados de las nuevas descargas.</translation>
    </message>
    <message>
        <source>Download Behaviour</source>
        <translation>Comportamiento de las descargas</translation>
    </message>
    <message>
        <source>Choose how many downloads Tolbrin can process at once and whether newly added items should start automatically.</source>
        <translation>Elija cuántas descargas puede procesar Tolbrin a la vez y si los elementos recién añadidos deben empezar automáticamente.</translation>
    </message>
    <message>
        <source>Concurrent downloads</source>
        <translation>Descargas simultáneas</translation>
    </message>
    <message>
        <source>Concurrent downloads:</source>
        <translation>Descargas simultáneas:</translation>
    </message>
    <message>
        <source>Auto-start newly added downloads</source>
        <translation>Iniciar automáticamente las descargas añadidas</translation>
    </message>
    <message>
        <source>Restore unfinished downloads at start</source>
        <translation>Restaurar las descargas sin terminar al iniciar</translation>
    </message>
    <message>
        <source>Default Download Settings</source>
        <translation>Ajustes de descarga predeterminados</translation>
    </message>
    <message>
        <source>Choose the format and quality Tolbrin uses when new download items are created.</source>
        <translation>Elija el formato y la calidad que usa Tolbrin al crear nuevos elementos de descarga.</translation>
    </message>
    <message>
        <source>Default Format</source>
        <translation>Formato predeterminado</translation>
    </message>
    <message>
        <source>Default Quality</source>
        <translation>Calidad predeterminada</translation>
    </message>
    <message>
        <source>Convert downloads to MP3</source>
        <translation>Convertir las descargas a MP3</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Interfaz</translation>
    </message>
    <message>
        <source>🎨 Interface Preferences</source>
        <translation>🎨 Preferencias de la interfaz</translation>
    </message>
    <message>
        <source>Choose how Tolbrin looks, how its window behaves, and which desktop notifications are displayed.</source>
        <translation>Elija el aspecto de Tolbrin, el comportamiento de su ventana y qué notificaciones de escritorio se muestran.</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apariencia</translation>
    </message>
    <message>
        <source>Choose Tolbrin&apos;s visual theme and the base font size used throughout the application.</source>
        <translation>Elija el tema visual de Tolbrin y el tamaño de fuente base de toda la aplicación.</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Tema</translation>
    </message>
    <message>
        <source>Light Theme</source>
        <translation>Tema claro</translation>
    </message>
    <message>
        <source>Dark Theme</source>
        <translation>Tema oscuro</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>Tamaño de fuente</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>The language of Tolbrin&apos;s window; System follows the language of your desktop. It changes at the next start.</source>
        <translation>El idioma de la ventana de Tolbrin; Sistema sigue el idioma de su escritorio. El cambio se aplica en el próximo inicio.</translation>
    </message>
    <message>
        <source>System</source>
        <extracomment>The language choice that follows the desktop&apos;s language</extracomment>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Window and notifications</source>
        <translation>Ventana y notificaciones</translation>
    </message>
    <message>
        <source>Window Behaviour</source>
        <translation>Comportamiento de la ventana</translation>
    </message>
    <message>
        <source>Control how Tolbrin remembers and minimizes its application window.</source>
        <translation>Controle cómo recuerda y minimiza Tolbrin la ventana de la aplicación.</translation>
    </message>
    <message>
        <source>Remember window size and position</source>
        <translation>Recordar el tamaño y la posición de la ventana</translation>
    </message>
    <message>
        <source>Minimize to system tray</source>
        <translation>Minimizar a la bandeja del sistema</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notificaciones</translation>
    </message>
    <message>
        <source>Choose whether Tolbrin displays a desktop notification after downloads finish.</source>
        <translation>Elija si Tolbrin muestra una notificación de escritorio al terminar las descargas.</translation>
    </message>
    <message>
        <source>Notify when downloads complete</source>
        <translation>Notificar al completarse las descargas</translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation>Portapapeles</translation>
    </message>
    <message>
        <source>📋 Clipboard Preferences</source>
        <translation>📋 Preferencias del portapapeles</translation>
    </message>
    <message>
        <source>Detect supported video links copied to the clipboard and control what Tolbrin does with those links.</source>
        <translation>Detecte los enlaces de vídeo compatibles copiados en el portapapeles y controle qué hace Tolbrin con ellos.</translation>
    </message>
    <message>
        <source>Clipboard switches</source>
        <translation>Opciones del portapapeles</translation>
    </message>
    <message>
        <source>Clipboard Monitoring</source>
        <translation>Supervisión del portapapeles</translation>
    </message>
    <message>
        <source>Automatically detect supported video URLs copied to your clipboard.</source>
        <translation>Detectar automáticamente las URL de vídeo compatibles que copie en el portapapeles.</translation>
    </message>
    <message>
        <source>Enable clipboard monitoring</source>
        <translation>Activar la supervisión del portapapeles</translation>
    </message>
    <message>
        <source>Clipboard Behaviour</source>
        <translation>Comportamiento del portapapeles</translation>
    </message>
    <message>
        <source>Choose whether detected video URLs are added directly to the download queue.</source>
        <translation>Elija si las URL de vídeo detectadas se añaden directamente a la cola de descargas.</translation>
    </message>
    <message>
        <source>Automatically add detected URLs to queue</source>
        <translation>Añadir automáticamente a la cola las URL detectadas</translation>
    </message>
    <message>
        <source>Recent Clipboard Activity</source>
        <translation>Actividad reciente del portapapeles</translation>
    </message>
    <message>
        <source>Supported URLs detected while clipboard monitoring is active will appear below.</source>
        <translation>Las URL compatibles detectadas mientras la supervisión del portapapeles esté activa aparecerán aquí abajo.</translation>
    </message>
    <message>
        <source>Clipboard monitoring is disabled. Enable monitoring above to see detected URLs here.</source>
        <translation>La supervisión del portapapeles está desactivada. Actívela arriba para ver aquí las URL detectadas.</translation>
    </message>
    <message>
        <source>Tools</source>
        <extracomment>A settings tab: update check, log folder, About</extracomment>
        <translation>Herramientas</translation>
    </message>
    <message>
        <source>🧰 Tolbrin Tools</source>
        <translation>🧰 Herramientas de Tolbrin</translation>
    </message>
    <message>
        <source>Check for application updates, open diagnostic logs, and view information about Tolbrin.</source>
        <translation>Busque actualizaciones de la aplicación, abra los registros de diagnóstico y consulte información sobre Tolbrin.</translation>
    </message>
    <message>
        <source>Check whether a newer Tolbrin application version is available for your operating system.</source>
        <translation>Compruebe si hay disponible una versión más reciente de Tolbrin para su sistema operativo.</translation>
    </message>
    <message>
        <source>🔄 Check for Updates</source>
        <translation>🔄 Buscar actualizaciones</translation>
    </message>
    <message>
        <source>Diagnostics &amp; Logs</source>
        <translation>Diagnóstico y registros</translation>
    </message>
    <message>
        <source>Open the active Tolbrin log folder for troubleshooting, diagnostics, and technical support.</source>
        <translation>Abra la carpeta de registros activa de Tolbrin para solucionar problemas, hacer diagnósticos y obtener soporte técnico.</translation>
    </message>
    <message>
        <source>📂 Open Log Folder</source>
        <translation>📂 Abrir carpeta de registros</translation>
    </message>
    <message>
        <source>About Tolbrin</source>
        <translation>Acerca de Tolbrin</translation>
    </message>
    <message>
        <source>View the current Tolbrin version and application information.</source>
        <translation>Consulte la versión actual de Tolbrin y la información de la aplicación.</translation>
    </message>
    <message>
        <source>ℹ️ About Tolbrin</source>
        <translation>ℹ️ Acerca de Tolbrin</translation>
    </message>
    <message>
        <source>Engines</source>
        <translation>Motores</translation>
    </message>
    <message>
        <source>🛠 Tolbrin Engine Management</source>
        <translation>🛠 Gestión de motores de Tolbrin</translation>
    </message>
    <message>
        <source>Check, maintain, and update the required Tolbrin media engines.</source>
        <translation>Compruebe, mantenga y actualice los motores multimedia que necesita Tolbrin.</translation>
    </message>
    <message>
        <source>Engine Health</source>
        <translation>Estado de los motores</translation>
    </message>
    <message>
        <source>🛠 Engines not checked yet</source>
        <translation>🛠 Motores aún sin comprobar</translation>
    </message>
    <message>
        <source>⚠️ python3 was not found. yt-dlp from its releases runs on python3: install python3 (Debian: apt install python3) before updating yt-dlp.</source>
        <translation>⚠️ No se encontró python3. El yt-dlp de sus versiones oficiales se ejecuta con python3: instale python3 (Debian: apt install python3) antes de actualizar yt-dlp.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <extracomment>Where the engines come from: chosen by Tolbrin</extracomment>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Engine releases</source>
        <translation>Versiones oficiales de los motores</translation>
    </message>
    <message>
        <source>Update manifest</source>
        <translation>Manifiesto de actualización</translation>
    </message>
    <message>
        <source>Engine source</source>
        <translation>Origen de los motores</translation>
    </message>
    <message>
        <source>Automatic takes yt-dlp and Deno from their own releases unless an update manifest is configured</source>
        <translation>Automático obtiene yt-dlp y Deno de sus versiones oficiales, salvo que haya configurado un manifiesto de actualización</translation>
    </message>
    <message>
        <source>Stable</source>
        <extracomment>yt-dlp&apos;s release channel (Stable or Nightly)</extracomment>
        <translation>Estable</translation>
    </message>
    <message>
        <source>Nightly</source>
        <translation>Nightly</translation>
    </message>
    <message>
        <source>yt-dlp release channel</source>
        <translation>Canal de versiones de yt-dlp</translation>
    </message>
    <message>
        <source>Nightly builds follow site changes within a day; stable releases come every few weeks</source>
        <translation>Las compilaciones nightly siguen los cambios de los sitios en un día; las versiones estables salen cada pocas semanas</translation>
    </message>
    <message>
        <source>Update source:</source>
        <translation>Origen de actualizaciones:</translation>
    </message>
    <message>
        <source>yt-dlp channel:</source>
        <translation>Canal de yt-dlp:</translation>
    </message>
    <message>
        <source>Installed Components</source>
        <translation>Componentes instalados</translation>
    </message>
    <message>
        <source>Downloads and metadata</source>
        <translation>Descargas y metadatos</translation>
    </message>
    <message>
        <source>Conversion and processing</source>
        <translation>Conversión y procesamiento</translation>
    </message>
    <message>
        <source>Media analysis</source>
        <translation>Análisis multimedia</translation>
    </message>
    <message>
        <source>YouTube JavaScript support</source>
        <translation>Compatibilidad con JavaScript de YouTube</translation>
    </message>
    <message>
        <source>%1 version and source</source>
        <translation>Versión y origen de %1</translation>
    </message>
    <message>
        <source>⬇ Update yt-dlp</source>
        <translation>⬇ Actualizar yt-dlp</translation>
    </message>
    <message>
        <source>Update yt-dlp</source>
        <translation>Actualizar yt-dlp</translation>
    </message>
    <message>
        <source>yt-dlp is out of date: download the newest one from its releases</source>
        <translation>yt-dlp está desactualizado: descargue el más reciente de sus versiones oficiales</translation>
    </message>
    <message>
        <source>Engine Maintenance</source>
        <translation>Mantenimiento de motores</translation>
    </message>
    <message>
        <source>Verify the installed engines, or download the newest yt-dlp and Deno, checked against their published SHA-256 sums.</source>
        <translation>Verifique los motores instalados o descargue las versiones más recientes de yt-dlp y Deno, comprobadas con sus sumas SHA-256 publicadas.</translation>
    </message>
    <message>
        <source>✅ Engine source: %1</source>
        <translation>✅ Origen de los motores: %1</translation>
    </message>
    <message>
        <source>✅ yt-dlp channel: %1</source>
        <translation>✅ Canal de yt-dlp: %1</translation>
    </message>
    <message>
        <source>🔍 Recheck Engines</source>
        <translation>🔍 Volver a comprobar motores</translation>
    </message>
    <message>
        <source>Recheck Engines</source>
        <translation>Volver a comprobar motores</translation>
    </message>
    <message>
        <source>⬇ Update Engines</source>
        <translation>⬇ Actualizar motores</translation>
    </message>
    <message>
        <source>Update Engines</source>
        <translation>Actualizar motores</translation>
    </message>
    <message>
        <source>↩ Restore Previous Engine</source>
        <translation>↩ Restaurar motor anterior</translation>
    </message>
    <message>
        <source>Restore previous engine</source>
        <translation>Restaurar motor anterior</translation>
    </message>
    <message>
        <source>Put back the yt-dlp (and Deno) that the last update replaced</source>
        <translation>Restaurar el yt-dlp (y Deno) que sustituyó la última actualización</translation>
    </message>
    <message>
        <source>🔧 Checking installed engines...</source>
        <translation>🔧 Comprobando motores instalados...</translation>
    </message>
    <message>
        <source>Please wait while Tolbrin checks yt-dlp, FFmpeg, FFprobe, and Deno...</source>
        <translation>Espere mientras Tolbrin comprueba yt-dlp, FFmpeg, FFprobe y Deno...</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avanzado</translation>
    </message>
    <message>
        <source>⚙ Advanced Preferences</source>
        <translation>⚙ Preferencias avanzadas</translation>
    </message>
    <message>
        <source>Configure network reliability, diagnostic logging, and Tolbrin&apos;s local cache behaviour.</source>
        <translation>Configure la fiabilidad de la red, el registro de diagnóstico y el comportamiento de la caché local de Tolbrin.</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Network Timeout</source>
        <translation>Tiempo de espera de red</translation>
    </message>
    <message>
        <source>Maximum wait for a website response. Recommended: 30 seconds.</source>
        <translation>Espera máxima de la respuesta de un sitio web. Recomendado: 30 segundos.</translation>
    </message>
    <message>
        <source>Network timeout in seconds</source>
        <translation>Tiempo de espera de red en segundos</translation>
    </message>
    <message>
        <source>Timeout:</source>
        <translation>Tiempo de espera:</translation>
    </message>
    <message>
        <source>seconds</source>
        <extracomment>The unit after the network time-out</extracomment>
        <translation>segundos</translation>
    </message>
    <message>
        <source>Retry Attempts</source>
        <translation>Reintentos</translation>
    </message>
    <message>
        <source>Retries after a temporary network failure. Recommended: 3 attempts.</source>
        <translation>Reintentos tras un fallo temporal de la red. Recomendado: 3 intentos.</translation>
    </message>
    <message>
        <source>Retry attempts</source>
        <translation>Número de reintentos</translation>
    </message>
    <message>
        <source>Attempts:</source>
        <translation>Intentos:</translation>
    </message>
    <message>
        <source>Logging and cache</source>
        <translation>Registro y caché</translation>
    </message>
    <message>
        <source>Logging &amp; Debug</source>
        <translation>Registro y depuración</translation>
    </message>
    <message>
        <source>Control the technical information Tolbrin records for troubleshooting and support.</source>
        <translation>Controle la información técnica que registra Tolbrin para solucionar problemas y dar soporte.</translation>
    </message>
    <message>
        <source>Enable debug logging</source>
        <translation>Activar registro de depuración</translation>
    </message>
    <message>
        <source>Save logs to file</source>
        <translation>Guardar registros en archivo</translation>
    </message>
    <message>
        <source>Cache Management</source>
        <translation>Gestión de la caché</translation>
    </message>
    <message>
        <source>Store thumbnails and video details locally for faster repeated loading.</source>
        <translation>Guarda miniaturas y detalles de los vídeos en local para cargarlos más rápido la próxima vez.</translation>
    </message>
    <message>
        <source>Enable caching</source>
        <translation>Activar caché</translation>
    </message>
    <message>
        <source>Cache retention in days</source>
        <translation>Conservación de la caché en días</translation>
    </message>
    <message>
        <source>Retention:</source>
        <translation>Conservación:</translation>
    </message>
    <message>
        <source>days</source>
        <extracomment>The unit after the cache retention</extracomment>
        <translation>días</translation>
    </message>
    <message>
        <source>Options</source>
        <extracomment>A settings tab: the defaults of the download options and the connection</extracomment>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>🧩 Download Options and Connection</source>
        <translation>🧩 Opciones de descarga y conexión</translation>
    </message>
    <message>
        <source>Choose the options new downloads start with, and how Tolbrin&apos;s engines reach websites.</source>
        <translation>Elija con qué opciones empiezan las nuevas descargas y cómo acceden a los sitios web los motores de Tolbrin.</translation>
    </message>
    <message>
        <source>Download options and connection</source>
        <translation>Opciones de descarga y conexión</translation>
    </message>
    <message>
        <source>Default Download Options</source>
        <translation>Opciones de descarga predeterminadas</translation>
    </message>
    <message>
        <source>New downloads start with these choices; the Add URL page&apos;s More options changes them for the items added next.</source>
        <translation>Las nuevas descargas empiezan con estas opciones; «Más opciones» de la página Añadir URL las cambia para los próximos elementos que se añadan.</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Conexión</translation>
    </message>
    <message>
        <source>Proxy</source>
        <translation>Proxy</translation>
    </message>
    <message>
        <source>Send every engine request (information, previews and downloads) through a proxy.</source>
        <translation>Enviar todas las solicitudes de los motores (información, vistas previas y descargas) a través de un proxy.</translation>
    </message>
    <message>
        <source>Use a proxy</source>
        <translation>Usar un proxy</translation>
    </message>
    <message>
        <source>Every engine run goes through the proxy below; a proxy that cannot be used stops the run instead of going out without it</source>
        <translation>Cada ejecución de los motores pasa por el proxy indicado abajo; si el proxy no se puede usar, la ejecución se detiene en lugar de salir sin él</translation>
    </message>
    <message>
        <source>Proxy address</source>
        <translation>Dirección del proxy</translation>
    </message>
    <message>
        <source>An http://, https://, socks5:// or socks5h:// address with a host and an optional port</source>
        <translation>Una dirección http://, https://, socks5:// o socks5h:// con un host y, opcionalmente, un puerto</translation>
    </message>
    <message>
        <source>Address:</source>
        <extracomment>The proxy&apos;s address</extracomment>
        <translation>Dirección:</translation>
    </message>
    <message>
        <source>Engine Arguments</source>
        <translation>Argumentos de los motores</translation>
    </message>
    <message>
        <source>The browser name websites see, and yt-dlp options of your own for downloads.</source>
        <translation>El nombre de navegador que ven los sitios web y sus propias opciones de yt-dlp para las descargas.</translation>
    </message>
    <message>
        <source>User agent</source>
        <translation>Agente de usuario</translation>
    </message>
    <message>
        <source>The user agent every engine run sends; empty for the engine&apos;s own</source>
        <translation>El agente de usuario que envía cada ejecución de los motores; vacío para usar el del propio motor</translation>
    </message>
    <message>
        <source>Own yt-dlp arguments</source>
        <translation>Argumentos propios de yt-dlp</translation>
    </message>
    <message>
        <source>yt-dlp options added before the URL of every download, split as a shell splits words; options that run commands or write outside the download folder are refused</source>
        <translation>Opciones de yt-dlp que se añaden antes de la URL de cada descarga, separadas como separa las palabras un shell; se rechazan las opciones que ejecutan comandos o escriben fuera de la carpeta de descargas</translation>
    </message>
    <message>
        <source>User agent:</source>
        <translation>Agente de usuario:</translation>
    </message>
    <message>
        <source>Own arguments:</source>
        <translation>Argumentos propios:</translation>
    </message>
    <message>
        <source>⚠️ The proxy cannot be used: %1</source>
        <translation>⚠️ No se puede usar el proxy: %1</translation>
    </message>
    <message>
        <source>Select Default Download Directory</source>
        <translation>Seleccionar carpeta de descargas predeterminada</translation>
    </message>
    <message>
        <source>Error opening log folder: cannot create %1</source>
        <translation>Error al abrir la carpeta de registros: no se puede crear %1</translation>
    </message>
    <message>
        <source>Error opening log folder: no file manager could open %1</source>
        <translation>Error al abrir la carpeta de registros: ningún gestor de archivos pudo abrir %1</translation>
    </message>
    <message>
        <source>📁 Opened log folder</source>
        <translation>📁 Carpeta de registros abierta</translation>
    </message>
    <message>
        <source>%1 Nothing was saved.</source>
        <translation>%1 No se ha guardado nada.</translation>
    </message>
    <message>
        <source>Error saving settings: %1</source>
        <translation>Error al guardar los ajustes: %1</translation>
    </message>
    <message>
        <source>💾 Settings saved. The new language takes effect the next time Tolbrin starts.</source>
        <translation>💾 Ajustes guardados. El nuevo idioma se aplicará la próxima vez que se inicie Tolbrin.</translation>
    </message>
    <message>
        <source>💾 Settings saved successfully!</source>
        <translation>💾 ¡Ajustes guardados correctamente!</translation>
    </message>
    <message>
        <source>Reset Settings</source>
        <translation>Restablecer ajustes</translation>
    </message>
    <message>
        <source>Are you sure you want to reset all settings to their default values?</source>
        <translation>¿Seguro que desea restablecer todos los ajustes a sus valores predeterminados?</translation>
    </message>
    <message>
        <source>🔄 Settings reset to defaults</source>
        <translation>🔄 Ajustes restablecidos a los valores predeterminados</translation>
    </message>
    <message>
        <source>🔍 Checking...</source>
        <translation>🔍 Comprobando...</translation>
    </message>
    <message>
        <source>🔄 Checking...</source>
        <translation>🔄 Comprobando...</translation>
    </message>
</context>
<context>
    <name>AppStatusBar</name>
    <message>
        <source>Current download speed</source>
        <translation>Velocidad de descarga actual</translation>
    </message>
    <message numerus="yes">
        <source>📋 Queue: %n items</source>
        <translation>
            <numerusform>📋 Cola: %n elemento</numerusform>
            <numerusform>📋 Cola: %n elementos</numerusform>
        </translation>
    </message>
    <message>
        <source>Queue status</source>
        <translation>Estado de la cola</translation>
    </message>
    <message>
        <source>🔄 Active: %1</source>
        <translation>🔄 Activas: %1</translation>
    </message>
    <message>
        <source>Active downloads</source>
        <translation>Descargas activas</translation>
    </message>
    <message>
        <source>🚀 Ready to download</source>
        <translation>🚀 Listo para descargar</translation>
    </message>
</context>
<context>
    <name>AppTray</name>
    <message>
        <source>Show</source>
        <extracomment>The tray menu&apos;s entry that brings the window back</extracomment>
        <translation>Mostrar</translation>
    </message>
    <message>
        <source>Pause All</source>
        <translation>Pausar todo</translation>
    </message>
    <message>
        <source>Resume All</source>
        <translation>Reanudar todo</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>No system tray is available on this desktop</source>
        <translation>No hay ninguna bandeja del sistema disponible en este escritorio</translation>
    </message>
</context>
<context>
    <name>AppUpdate</name>
    <message>
        <source>🔧 Checking installed engines...</source>
        <translation>🔧 Comprobando motores instalados...</translation>
    </message>
    <message>
        <source>Please wait while Tolbrin checks yt-dlp, FFmpeg, FFprobe, and Deno...</source>
        <translation>Espere mientras Tolbrin comprueba yt-dlp, FFmpeg, FFprobe y Deno...</translation>
    </message>
    <message>
        <source>⚠️ Wait for the engine update to finish first.</source>
        <translation>⚠️ Espere primero a que termine la actualización de los motores.</translation>
    </message>
    <message>
        <source>❌ Could not restore the previous engine: %1</source>
        <translation>❌ No se pudo restaurar el motor anterior: %1</translation>
    </message>
    <message>
        <source>ℹ️ There is no previous engine to restore.</source>
        <translation>ℹ️ No hay ningún motor anterior que restaurar.</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <extracomment>Joins two engine names: &quot;yt-dlp and Deno&quot;</extracomment>
        <translation>%1 y %2</translation>
    </message>
    <message>
        <source>↩ Restored the previous %1; checking its version...</source>
        <translation>↩ Se restauró la versión anterior de %1; comprobando su versión...</translation>
    </message>
    <message>
        <source>🔄 A newer yt-dlp is available. Open Settings → Engines and click &apos;Update Engines&apos;.</source>
        <translation>🔄 Hay disponible un yt-dlp más reciente. Abra Ajustes → Motores y haga clic en «Actualizar motores».</translation>
    </message>
    <message>
        <source>🔄 A newer yt-dlp is available (%1). Open Settings → Engines and click &apos;Update Engines&apos;.</source>
        <translation>🔄 Hay disponible un yt-dlp más reciente (%1). Abra Ajustes → Motores y haga clic en «Actualizar motores».</translation>
    </message>
    <message>
        <source>⚠️ yt-dlp could not be updated: %1</source>
        <translation>⚠️ No se pudo actualizar yt-dlp: %1</translation>
    </message>
    <message>
        <source>✅ yt-dlp updated to %1</source>
        <translation>✅ yt-dlp actualizado a %1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <extracomment>Stops the update under way</extracomment>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Uncaught exception: %1: %2</source>
        <translation>Excepción no capturada: %1: %2</translation>
    </message>
    <message>
        <source>Critical Error - %1</source>
        <translation>Error crítico - %1</translation>
    </message>
    <message>
        <source>A critical error occurred:

%1

Please check the log file for details and report this issue.</source>
        <translation>Se produjo un error crítico:

%1

Consulte el archivo de registro para ver los detalles e informe de este problema.</translation>
    </message>
    <message>
        <source>💥 CRITICAL ERROR: %1</source>
        <translation>💥 ERROR CRÍTICO: %1</translation>
    </message>
    <message>
        <source>💥 A critical error occurred during startup:

%1

📋 Please check the log file for more details.
🐛 If this persists, please report this issue.</source>
        <translation>💥 Se produjo un error crítico durante el inicio:

%1

📋 Consulte el archivo de registro para ver más detalles.
🐛 Si el problema persiste, informe de él.</translation>
    </message>
</context>
<context>
    <name>BatchDownloadDialog</name>
    <message>
        <source>Batch Download</source>
        <translation>Descarga por lotes</translation>
    </message>
    <message>
        <source>📥 Batch Download</source>
        <translation>📥 Descarga por lotes</translation>
    </message>
    <message>
        <source>&lt;b&gt;Supported Sites&lt;/b&gt;&lt;br&gt;YouTube, Instagram, TikTok, Facebook, Vimeo&lt;br&gt;Spotify, X, Twitch, SoundCloud, Dailymotion&lt;br&gt;and hundreds more sites supported by yt-dlp.&lt;br&gt;&lt;br&gt;&lt;b&gt;Batch Limit:&lt;/b&gt; Maximum 100 URLs per batch.&lt;br&gt;For larger imports use: &lt;b&gt;Import / Export → Import URLs File&lt;/b&gt;</source>
        <translation>&lt;b&gt;Sitios compatibles&lt;/b&gt;&lt;br&gt;YouTube, Instagram, TikTok, Facebook, Vimeo&lt;br&gt;Spotify, X, Twitch, SoundCloud, Dailymotion&lt;br&gt;y cientos de sitios más compatibles con yt-dlp.&lt;br&gt;&lt;br&gt;&lt;b&gt;Límite por lote:&lt;/b&gt; máximo 100 URL por lote.&lt;br&gt;Para importaciones mayores, use: &lt;b&gt;Importar/exportar → Importar archivo de URL&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Video URLs</source>
        <translation>URL de vídeo</translation>
    </message>
    <message>
        <source>Paste video URLs, one per line</source>
        <translation>Pegue las URL de vídeo, una por línea</translation>
    </message>
    <message>
        <source>Paste video URLs here, one per line...

Example:
%1</source>
        <extracomment>%1 is a list of example addresses, one a line.</extracomment>
        <translation>Pegue aquí las URL de vídeo, una por línea...

Ejemplo:
%1</translation>
    </message>
    <message>
        <source>🔍 Validate URLs</source>
        <translation>🔍 Validar las URL</translation>
    </message>
    <message>
        <source>Validate URLs</source>
        <translation>Validar las URL</translation>
    </message>
    <message>
        <source>➕ Add to Queue</source>
        <translation>➕ Añadir a la cola</translation>
    </message>
    <message>
        <source>Add to Queue</source>
        <translation>Añadir a la cola</translation>
    </message>
    <message>
        <source>Cancel</source>
        <extracomment>Closes the batch dialog without adding anything.</extracomment>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>🔍 Validating URLs...</source>
        <translation>🔍 Validando las URL...</translation>
    </message>
    <message>
        <source>❌ No valid video URLs found</source>
        <translation>❌ No se encontraron URL de vídeo válidas</translation>
    </message>
    <message>
        <source>Tolbrin Batch Limit</source>
        <translation>Límite por lote de Tolbrin</translation>
    </message>
    <message>
        <source>🔍 Validating URL %1/%2...</source>
        <translation>🔍 Validando URL %1/%2...</translation>
    </message>
    <message>
        <source>URL Validation Results</source>
        <translation>Resultados de la validación de URL</translation>
    </message>
</context>
<context>
    <name>BatchUrls</name>
    <message>
        <source>📹 Video URLs (%1 / %2)</source>
        <extracomment>The count of addresses picked out of the text, and the most a batch takes.</extracomment>
        <translation>📹 URL de vídeo (%1 / %2)</translation>
    </message>
    <message>
        <source>📝 Paste video URLs above to get started — 0 / %1</source>
        <translation>📝 Pegue arriba las URL de los vídeos para empezar — 0 / %1</translation>
    </message>
    <message>
        <source>⚠️ No clean video URLs detected yet</source>
        <translation>⚠️ Aún no se han detectado URL de vídeo válidas</translation>
    </message>
    <message numerus="yes">
        <source>⚠️ %n URLs detected. Only the first %1 will be used.</source>
        <translation>
            <numerusform>⚠️ %n URL detectada. Solo se usarán las primeras %1.</numerusform>
            <numerusform>⚠️ %n URL detectadas. Solo se usarán las primeras %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>📝 1 video URL ready to validate — 1 / %1</source>
        <translation>📝 1 URL de vídeo lista para validar — 1 / %1</translation>
    </message>
    <message numerus="yes">
        <source>📝 %n video URLs ready to validate — %n / %1</source>
        <translation>
            <numerusform>📝 %n URL de vídeo lista para validar — %n / %1</numerusform>
            <numerusform>📝 %n URL de vídeo listas para validar — %n / %1</numerusform>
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
            <numerusform>Ha introducido %n URL.

Tolbrin permite un máximo de %1 URL por descarga por lotes.

Solo se usarán las primeras %1 URL.

Para importaciones mayores, use:
Importar / Exportar → Importar archivo de URL</numerusform>
            <numerusform>Ha introducido %n URL.

Tolbrin permite un máximo de %1 URL por descarga por lotes.

Solo se usarán las primeras %1 URL.

Para importaciones mayores, use:
Importar / Exportar → Importar archivo de URL</numerusform>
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
            <numerusform>✅ %n URL de vídeo validada correctamente</numerusform>
            <numerusform>✅ Las %n URL de vídeo se han validado correctamente</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>✅ %n valid URL(s), %1 invalid URL(s) ignored</source>
        <extracomment>%n counts the valid addresses, %1 the invalid ones.</extracomment>
        <translation>
            <numerusform>✅ %n URL válida; URL no válidas ignoradas: %1</numerusform>
            <numerusform>✅ %n URL válidas; URL no válidas ignoradas: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Invalid URLs:</source>
        <translation>URL no válidas:</translation>
    </message>
    <message numerus="yes">
        <source>... and %n more</source>
        <translation>
            <numerusform>... y %n más</numerusform>
            <numerusform>... y %n más</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>With URLs, hands them to the running Tolbrin, or starts one with them queued. Without, shows the running Tolbrin or starts it.</source>
        <translation>Con URL, las entrega a la instancia de Tolbrin en ejecución o inicia una con ellas en la cola. Sin URL, muestra la instancia de Tolbrin en ejecución o la inicia.</translation>
    </message>
    <message>
        <source>Shows this help and exits.</source>
        <translation>Muestra esta ayuda y sale.</translation>
    </message>
    <message>
        <source>Shows the version and exits.</source>
        <translation>Muestra la versión y sale.</translation>
    </message>
    <message>
        <source>Web addresses (http or https) to download.</source>
        <translation>Direcciones web (http o https) que descargar.</translation>
    </message>
    <message>
        <source>Try &apos;tolbrin --help&apos; for more information.</source>
        <translation>Pruebe &apos;tolbrin --help&apos; para más información.</translation>
    </message>
    <message>
        <source>Usage: tolbrin [options] [URL...]</source>
        <translation>Uso: tolbrin [opciones] [URL...]</translation>
    </message>
</context>
<context>
    <name>CompletionNotices</name>
    <message>
        <source>Unknown Video</source>
        <translation>Vídeo desconocido</translation>
    </message>
    <message numerus="yes">
        <source>%n download finished</source>
        <translation>
            <numerusform>%n descarga finalizada</numerusform>
            <numerusform>%n descargas finalizadas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n downloads finished</source>
        <translation>
            <numerusform>%n descarga finalizada</numerusform>
            <numerusform>%n descargas finalizadas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n download failed</source>
        <translation>
            <numerusform>%n descarga fallida</numerusform>
            <numerusform>%n descargas fallidas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n downloads failed</source>
        <translation>
            <numerusform>%n descarga fallida</numerusform>
            <numerusform>%n descargas fallidas</numerusform>
        </translation>
    </message>
    <message>
        <source>Download finished</source>
        <translation>Descarga finalizada</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Descarga fallida</translation>
    </message>
    <message numerus="yes">
        <source>%1, %n failed</source>
        <extracomment>%1 is how many downloads finished (&quot;3 downloads finished&quot;), %n how many failed</extracomment>
        <translation>
            <numerusform>%1, %n fallida</numerusform>
            <numerusform>%1, %n fallidas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <extracomment>After the first titles of a notice: how many downloads it does not list</extracomment>
        <translation>
            <numerusform>y %n más</numerusform>
            <numerusform>y %n más</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ConvertFormat</name>
    <message>
        <source>⛔  Cancel Conversion</source>
        <translation>⛔  Cancelar conversión</translation>
    </message>
    <message>
        <source>📂 Add Folder</source>
        <translation>📂 Añadir carpeta</translation>
    </message>
    <message>
        <source>File Converter</source>
        <translation>Convertidor de archivos</translation>
    </message>
    <message>
        <source>🎵 File Converter</source>
        <translation>🎵 Convertidor de archivos</translation>
    </message>
    <message>
        <source>Select Media Files</source>
        <translation>Seleccionar archivos multimedia</translation>
    </message>
    <message>
        <source>📁 Select Media Files</source>
        <translation>📁 Seleccionar archivos multimedia</translation>
    </message>
    <message>
        <source>📁 Add Files</source>
        <translation>📁 Añadir archivos</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Añadir archivos</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Añadir carpeta</translation>
    </message>
    <message>
        <source>🗑️ Clear All</source>
        <extracomment>Empties the converter&apos;s list of files</extracomment>
        <translation>🗑️ Quitar todo</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Quitar todo</translation>
    </message>
    <message>
        <source>Files to convert</source>
        <translation>Archivos que convertir</translation>
    </message>
    <message>
        <source>📂 No media files selected yet
Add video or audio files to begin conversion.</source>
        <translation>📂 Aún no se han seleccionado archivos multimedia
Añada archivos de vídeo o audio para empezar la conversión.</translation>
    </message>
    <message>
        <source>Conversion Settings</source>
        <translation>Ajustes de conversión</translation>
    </message>
    <message>
        <source>⚙️ Conversion Settings</source>
        <translation>⚙️ Ajustes de conversión</translation>
    </message>
    <message>
        <source>Output Format</source>
        <translation>Formato de salida</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Calidad</translation>
    </message>
    <message>
        <source>Output Folder</source>
        <translation>Carpeta de salida</translation>
    </message>
    <message>
        <source>Select the folder where converted files will be saved...</source>
        <translation>Seleccione la carpeta donde se guardarán los archivos convertidos...</translation>
    </message>
    <message>
        <source>📂 Browse</source>
        <translation>📂 Examinar</translation>
    </message>
    <message>
        <source>Browse for the output folder</source>
        <translation>Elegir la carpeta de salida</translation>
    </message>
    <message>
        <source>📁 Open</source>
        <extracomment>Opens the output folder in the file manager</extracomment>
        <translation>📁 Abrir</translation>
    </message>
    <message>
        <source>Open the output folder</source>
        <translation>Abrir la carpeta de salida</translation>
    </message>
    <message>
        <source>🎬 Keep original files</source>
        <translation>🎬 Conservar archivos originales</translation>
    </message>
    <message>
        <source>Keep original files</source>
        <translation>Conservar archivos originales</translation>
    </message>
    <message>
        <source>🔄 Overwrite existing files</source>
        <translation>🔄 Sobrescribir archivos existentes</translation>
    </message>
    <message>
        <source>Overwrite existing files</source>
        <translation>Sobrescribir archivos existentes</translation>
    </message>
    <message>
        <source>Conversion Progress</source>
        <translation>Progreso de la conversión</translation>
    </message>
    <message>
        <source>🔄 Conversion Progress</source>
        <translation>🔄 Progreso de la conversión</translation>
    </message>
    <message>
        <source>Conversion progress</source>
        <translation>Progreso de la conversión</translation>
    </message>
    <message>
        <source>Ready to convert</source>
        <translation>Listo para convertir</translation>
    </message>
    <message>
        <source>🎵 Start Conversion</source>
        <translation>🎵 Iniciar conversión</translation>
    </message>
    <message>
        <source>Start Conversion</source>
        <translation>Iniciar conversión</translation>
    </message>
    <message>
        <source>Cancel Conversion</source>
        <translation>Cancelar conversión</translation>
    </message>
    <message>
        <source>Stop the current conversion without closing the app</source>
        <translation>Detener la conversión actual sin cerrar la aplicación</translation>
    </message>
    <message>
        <source>Remove</source>
        <extracomment>Takes one file off the converter&apos;s list</extracomment>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Remove file from conversion list</source>
        <translation>Quitar el archivo de la lista de conversión</translation>
    </message>
    <message>
        <source>Unknown file</source>
        <translation>Archivo desconocido</translation>
    </message>
    <message>
        <source>Size: %1   •   Status: %2</source>
        <translation>Tamaño: %1   •   Estado: %2</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <extracomment>The accessible name of a file&apos;s Remove button; %1 is the file&apos;s name</extracomment>
        <translation>Quitar %1</translation>
    </message>
    <message numerus="yes">
        <source>📁 Added %n file(s) for conversion</source>
        <translation>
            <numerusform>📁 %n archivo añadido para convertir</numerusform>
            <numerusform>📁 %n archivos añadidos para convertir</numerusform>
        </translation>
    </message>
    <message>
        <source>These files are already in the Converter list.</source>
        <translation>Estos archivos ya están en la lista del convertidor.</translation>
    </message>
    <message>
        <source>Select Folder with Media Files</source>
        <translation>Seleccionar carpeta con archivos multimedia</translation>
    </message>
    <message>
        <source>A media-folder scan is already running.</source>
        <translation>Ya hay un análisis de carpeta multimedia en curso.</translation>
    </message>
    <message>
        <source>🔎 Scanning...</source>
        <translation>🔎 Analizando...</translation>
    </message>
    <message>
        <source>🔎 Scanning the selected folder for media files...</source>
        <translation>🔎 Buscando archivos multimedia en la carpeta seleccionada...</translation>
    </message>
    <message numerus="yes">
        <source>📂 Added %n media file(s) from folder
📁 Output folder set to: %1</source>
        <translation>
            <numerusform>📂 %n archivo multimedia añadido desde la carpeta
📁 Carpeta de salida establecida en: %1</numerusform>
            <numerusform>📂 %n archivos multimedia añadidos desde la carpeta
📁 Carpeta de salida establecida en: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>All supported media files from this folder are already in the Converter list.</source>
        <translation>Todos los archivos multimedia compatibles de esta carpeta ya están en la lista del convertidor.</translation>
    </message>
    <message>
        <source>No supported media files were found in the selected folder.</source>
        <translation>No se han encontrado archivos multimedia compatibles en la carpeta seleccionada.</translation>
    </message>
    <message>
        <source>Error scanning folder: %1</source>
        <translation>Error al analizar la carpeta: %1</translation>
    </message>
    <message>
        <source>No files to clear</source>
        <translation>No hay archivos que quitar</translation>
    </message>
    <message>
        <source>🗑️ Cleared all files from converter</source>
        <translation>🗑️ Se han quitado todos los archivos del convertidor</translation>
    </message>
    <message>
        <source>🗑️ Removed %1</source>
        <translation>🗑️ Quitado: %1</translation>
    </message>
    <message>
        <source>Select Output Folder for Converted Files</source>
        <translation>Seleccionar carpeta de salida para los archivos convertidos</translation>
    </message>
    <message>
        <source>📁 Output folder set to: %1</source>
        <translation>📁 Carpeta de salida establecida en: %1</translation>
    </message>
    <message>
        <source>No converter output folder selected</source>
        <translation>No se ha seleccionado ninguna carpeta de salida del convertidor</translation>
    </message>
    <message>
        <source>Converter output folder does not exist</source>
        <translation>La carpeta de salida del convertidor no existe</translation>
    </message>
    <message>
        <source>Error opening converter output folder: no file manager could open %1</source>
        <translation>Error al abrir la carpeta de salida del convertidor: ningún gestor de archivos ha podido abrir %1</translation>
    </message>
    <message>
        <source>📁 Opened converter output folder</source>
        <translation>📁 Carpeta de salida del convertidor abierta</translation>
    </message>
    <message>
        <source>No files selected for conversion</source>
        <translation>No hay archivos seleccionados para convertir</translation>
    </message>
    <message>
        <source>The previous conversion is still ending. Please wait a moment and start again.</source>
        <translation>La conversión anterior aún está terminando. Espere un momento y vuelva a empezar.</translation>
    </message>
    <message>
        <source>Please select an output folder for converted files</source>
        <translation>Seleccione una carpeta de salida para los archivos convertidos</translation>
    </message>
    <message>
        <source>Cannot create output folder: %1</source>
        <translation>No se puede crear la carpeta de salida: %1</translation>
    </message>
    <message>
        <source>Cannot write to output folder: %1</source>
        <translation>No se puede escribir en la carpeta de salida: %1</translation>
    </message>
    <message>
        <source>📁 Converting files to: %1</source>
        <translation>📁 Convirtiendo archivos en: %1</translation>
    </message>
    <message>
        <source>🔄 Preparing conversion...</source>
        <translation>🔄 Preparando la conversión...</translation>
    </message>
    <message>
        <source>🎵 Starting file conversion...</source>
        <translation>🎵 Iniciando la conversión de archivos...</translation>
    </message>
    <message>
        <source>Preparing conversion...</source>
        <translation>Preparando la conversión...</translation>
    </message>
    <message>
        <source>🔄 Converting file %1 of %2... %3%</source>
        <translation>🔄 Convirtiendo archivo %1 de %2... %3%</translation>
    </message>
    <message>
        <source>✅ Converted: %1</source>
        <translation>✅ Convertido: %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>A file&apos;s name, then what went wrong with its conversion</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Conversion error: %1</source>
        <translation>Error de conversión: %1</translation>
    </message>
    <message>
        <source>⛔ Conversion cancelled</source>
        <translation>⛔ Conversión cancelada</translation>
    </message>
    <message>
        <source>⛔ Conversion cancelled safely</source>
        <translation>⛔ Conversión cancelada de forma segura</translation>
    </message>
    <message>
        <source>Conversion finished: %1 converted, %2 skipped, %3 failed</source>
        <translation>Conversión finalizada: %1 convertidos, %2 omitidos, %3 con errores</translation>
    </message>
    <message>
        <source>Failed</source>
        <extracomment>A file&apos;s status in the converter&apos;s list</extracomment>
        <translation>Fallido</translation>
    </message>
    <message>
        <source>Skipped (output exists)</source>
        <extracomment>A file&apos;s status in the converter&apos;s list</extracomment>
        <translation>Omitido (la salida ya existe)</translation>
    </message>
    <message numerus="yes">
        <source>🎉 %n file(s) converted successfully</source>
        <translation>
            <numerusform>🎉 %n archivo convertido correctamente</numerusform>
            <numerusform>🎉 %n archivos convertidos correctamente</numerusform>
        </translation>
    </message>
    <message>
        <source>⚠️ Output file already exists. Choose another folder, rename the file, or enable overwrite.</source>
        <translation>⚠️ El archivo de salida ya existe. Elija otra carpeta, cambie el nombre del archivo o active la sobrescritura.</translation>
    </message>
    <message numerus="yes">
        <source>⚠️ Conversion finished with %n failed file(s)</source>
        <translation>
            <numerusform>⚠️ Conversión finalizada con errores en %n archivo</numerusform>
            <numerusform>⚠️ Conversión finalizada con errores en %n archivos</numerusform>
        </translation>
    </message>
    <message>
        <source>⛔ Cancelling conversion — please wait...</source>
        <translation>⛔ Cancelando la conversión — espere...</translation>
    </message>
    <message>
        <source>⛔  Cancelling...</source>
        <translation>⛔  Cancelando...</translation>
    </message>
    <message>
        <source>⛔ Cancelling conversion...</source>
        <translation>⛔ Cancelando la conversión...</translation>
    </message>
</context>
<context>
    <name>ConverterFolderScanWorker</name>
    <message>
        <source>The folder does not exist: %1</source>
        <translation>La carpeta no existe: %1</translation>
    </message>
    <message>
        <source>The folder cannot be read: %1</source>
        <translation>No se puede leer la carpeta: %1</translation>
    </message>
</context>
<context>
    <name>ConverterView</name>
    <message>
        <source>Supported Media Files (%1);;All Files (*)</source>
        <extracomment>The file types of the Add Files dialog; %1 lists the patterns, &quot;;;&quot; separates the entries</extracomment>
        <translation>Archivos multimedia compatibles (%1);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Unknown</source>
        <extracomment>A listed file&apos;s size when it cannot be read</extracomment>
        <translation>Desconocido</translation>
    </message>
    <message>
        <source>Ready</source>
        <extracomment>A listed file&apos;s status before it is converted</extracomment>
        <translation>Listo</translation>
    </message>
</context>
<context>
    <name>DownloadChoices</name>
    <message>
        <source>%1 (Audio)</source>
        <extracomment>A choice of the download format; %1 is a format such as MP4 or MP3.</extracomment>
        <translation>%1 (audio)</translation>
    </message>
    <message>
        <source>%1 (Video)</source>
        <extracomment>A choice of the download format; %1 is a format such as MP4 or MP3.</extracomment>
        <translation>%1 (vídeo)</translation>
    </message>
</context>
<context>
    <name>DownloadItemWidget</name>
    <message>
        <source>Queue position</source>
        <translation>Posición en la cola</translation>
    </message>
    <message>
        <source>Thumbnail</source>
        <extracomment>The video&apos;s picture on a queue card</extracomment>
        <translation>Miniatura</translation>
    </message>
    <message>
        <source>Download %1</source>
        <extracomment>%1: the download&apos;s id</extracomment>
        <translation>Descarga %1</translation>
    </message>
    <message>
        <source>Delete removes this download from the queue</source>
        <translation>La tecla Delete (Supr) quita esta descarga de la cola</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Cargando...</translation>
    </message>
    <message>
        <source>Waiting</source>
        <extracomment>A download&apos;s status</extracomment>
        <translation>En espera</translation>
    </message>
    <message>
        <source>Download progress</source>
        <translation>Progreso de la descarga</translation>
    </message>
    <message>
        <source>Pause Download</source>
        <translation>Pausar descarga</translation>
    </message>
    <message>
        <source>Cancel Download</source>
        <translation>Cancelar descarga</translation>
    </message>
    <message>
        <source>Move Up in Queue</source>
        <translation>Subir en la cola</translation>
    </message>
    <message>
        <source>Move Down in Queue</source>
        <translation>Bajar en la cola</translation>
    </message>
    <message>
        <source>Open Download Folder</source>
        <translation>Abrir carpeta de descargas</translation>
    </message>
    <message>
        <source>Retry Download</source>
        <translation>Reintentar descarga</translation>
    </message>
    <message>
        <source>Remove from Queue</source>
        <translation>Quitar de la cola</translation>
    </message>
    <message>
        <source>Update yt-dlp</source>
        <translation>Actualizar yt-dlp</translation>
    </message>
    <message>
        <source>📁 -- MB</source>
        <translation>📁 -- MB</translation>
    </message>
    <message>
        <source>Start Download</source>
        <translation>Iniciar descarga</translation>
    </message>
    <message>
        <source>Resume Download</source>
        <translation>Reanudar descarga</translation>
    </message>
    <message>
        <source>✅ Complete</source>
        <extracomment>Drawn over a finished download&apos;s progress bar</extracomment>
        <translation>✅ Completada</translation>
    </message>
    <message>
        <source>🍪 Use a cookies file…</source>
        <translation>🍪 Usar un archivo de cookies…</translation>
    </message>
    <message>
        <source>Retry this download with the cookies of your signed-in browser, from a cookies.txt file exported from it</source>
        <translation>Reintentar esta descarga con las cookies de su navegador con la sesión iniciada, desde un archivo cookies.txt exportado de él</translation>
    </message>
    <message>
        <source>🍪 Use cookies from %1</source>
        <extracomment>%1: a browser, as &quot;Firefox&quot;</extracomment>
        <translation>🍪 Usar cookies de %1</translation>
    </message>
    <message>
        <source>Retry this download with the cookies of your signed-in browser (%1)</source>
        <extracomment>%1: a browser, as &quot;Firefox&quot;</extracomment>
        <translation>Reintentar esta descarga con las cookies de su navegador con la sesión iniciada (%1)</translation>
    </message>
</context>
<context>
    <name>DownloadOptions</name>
    <message>
        <source>The proxy address is empty.</source>
        <translation>La dirección del proxy está vacía.</translation>
    </message>
    <message>
        <source>The proxy must be an http://, https:// or socks5:// address.</source>
        <translation>El proxy debe ser una dirección http://, https:// o socks5://.</translation>
    </message>
    <message>
        <source>The proxy address has no host.</source>
        <translation>La dirección del proxy no tiene host.</translation>
    </message>
    <message>
        <source>The proxy address must end after its host and port.</source>
        <translation>La dirección del proxy debe terminar tras el host y el puerto.</translation>
    </message>
    <message>
        <source>The proxy address must not contain blanks.</source>
        <translation>La dirección del proxy no debe contener espacios.</translation>
    </message>
    <message>
        <source>The proxy cannot be used: %1</source>
        <extracomment>%1: why, as &quot;The proxy address has no host.&quot;</extracomment>
        <translation>No se puede usar el proxy: %1</translation>
    </message>
    <message>
        <source>The start time &quot;%1&quot; is not a time such as 90, 1:30 or 1:02:03.</source>
        <translation>El tiempo de inicio &quot;%1&quot; no es un tiempo como 90, 1:30 o 1:02:03.</translation>
    </message>
    <message>
        <source>The end time &quot;%1&quot; is not a time such as 90, 1:30 or 1:02:03.</source>
        <translation>El tiempo de fin &quot;%1&quot; no es un tiempo como 90, 1:30 o 1:02:03.</translation>
    </message>
    <message>
        <source>The end time must come after the start time.</source>
        <translation>El tiempo de fin debe ser posterior al de inicio.</translation>
    </message>
    <message>
        <source>The start time lies beyond the video&apos;s end.</source>
        <translation>El tiempo de inicio supera el final del vídeo.</translation>
    </message>
    <message>
        <source>The end time lies beyond the video&apos;s end.</source>
        <translation>El tiempo de fin supera el final del vídeo.</translation>
    </message>
    <message>
        <source>The text ends with a backslash.</source>
        <translation>El texto termina con una barra invertida.</translation>
    </message>
    <message>
        <source>A single quote is not closed.</source>
        <translation>Falta cerrar una comilla simple.</translation>
    </message>
    <message>
        <source>A double quote is not closed.</source>
        <translation>Falta cerrar una comilla doble.</translation>
    </message>
    <message>
        <source>The file name template is empty.</source>
        <translation>La plantilla de nombre de archivo está vacía.</translation>
    </message>
    <message>
        <source>The file name template has a &quot;%&quot; that is not a field such as %(title)s.</source>
        <translation>La plantilla de nombre de archivo tiene un &quot;%&quot; que no es un campo como %(title)s.</translation>
    </message>
    <message>
        <source>The file name template names no field such as %(title)s.</source>
        <translation>La plantilla de nombre de archivo no contiene ningún campo como %(title)s.</translation>
    </message>
    <message>
        <source>The chosen cookies file cannot be read.</source>
        <translation>No se puede leer el archivo de cookies elegido.</translation>
    </message>
    <message>
        <source>Your own yt-dlp arguments cannot be read: %1</source>
        <extracomment>%1: why, as &quot;A single quote is not closed.&quot;</extracomment>
        <translation>No se pueden interpretar sus propios argumentos de yt-dlp: %1</translation>
    </message>
    <message>
        <source>These yt-dlp options are not allowed in your own arguments, because they run commands or write outside the download folder: %1</source>
        <extracomment>%1: the options as the user wrote them, as &quot;--exec, -o&quot;</extracomment>
        <translation>Estas opciones de yt-dlp no están permitidas en sus propios argumentos, porque ejecutan comandos o escriben fuera de la carpeta de descargas: %1</translation>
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
        <translation>Las cookies permiten al motor descargar lo que requiere un navegador con sesión iniciada (inicio de sesión, contenido para miembros, verificaciones de edad y antibots)</translation>
    </message>
    <message>
        <source>None</source>
        <extracomment>No cookies for the download.</extracomment>
        <translation>Ninguna</translation>
    </message>
    <message>
        <source>From %1</source>
        <translation>De %1</translation>
    </message>
    <message>
        <source>From a cookies.txt file</source>
        <translation>De un archivo cookies.txt</translation>
    </message>
    <message>
        <source>Cookies file</source>
        <translation>Archivo de cookies</translation>
    </message>
    <message>
        <source>A cookies.txt file in the Netscape format, exported from a browser; it is read by the engine, never copied</source>
        <translation>Un archivo cookies.txt en formato Netscape, exportado de un navegador; el motor lo lee, nunca lo copia</translation>
    </message>
    <message>
        <source>Browse...</source>
        <extracomment>Chooses a cookies file.</extracomment>
        <translation>Examinar...</translation>
    </message>
    <message>
        <source>Choose a cookies file</source>
        <translation>Elegir un archivo de cookies</translation>
    </message>
    <message>
        <source>Choose the cookies.txt file</source>
        <translation>Elegir el archivo cookies.txt</translation>
    </message>
    <message>
        <source>Choose a Cookies File</source>
        <translation>Elegir un archivo de cookies</translation>
    </message>
    <message>
        <source>Cookies (*.txt);;All (*)</source>
        <translation>Cookies (*.txt);;Todos (*)</translation>
    </message>
    <message>
        <source>Test cookies</source>
        <translation>Probar cookies</translation>
    </message>
    <message>
        <source>Ask the engine for the video in the URL field with these cookies and tell whether it worked</source>
        <translation>Pedir al motor el vídeo del campo URL con estas cookies e indicar si ha funcionado</translation>
    </message>
    <message>
        <source>Cookies:</source>
        <translation>Cookies:</translation>
    </message>
    <message>
        <source>Subtitle languages</source>
        <translation>Idiomas de subtítulos</translation>
    </message>
    <message>
        <source>The languages of the subtitles to download, separated by commas (for example: en, de); empty for none</source>
        <translation>Los idiomas de los subtítulos que descargar, separados por comas (por ejemplo: en, de); vacío para ninguno</translation>
    </message>
    <message>
        <source>Automatic captions</source>
        <translation>Subtítulos automáticos</translation>
    </message>
    <message>
        <source>Automatic captions too</source>
        <translation>También subtítulos automáticos</translation>
    </message>
    <message>
        <source>Also the captions the site makes automatically</source>
        <translation>También los subtítulos que el sitio genera automáticamente</translation>
    </message>
    <message>
        <source>Embed</source>
        <extracomment>Puts the subtitles into the downloaded file.</extracomment>
        <translation>Incrustar</translation>
    </message>
    <message>
        <source>Embed subtitles</source>
        <translation>Incrustar subtítulos</translation>
    </message>
    <message>
        <source>Put the subtitles into the file (MP4, MKV, WEBM) instead of beside it</source>
        <translation>Incluir los subtítulos en el archivo (MP4, MKV, WEBM) en lugar de junto a él</translation>
    </message>
    <message>
        <source>As SRT</source>
        <translation>Como SRT</translation>
    </message>
    <message>
        <source>Subtitles as SRT</source>
        <translation>Subtítulos como SRT</translation>
    </message>
    <message>
        <source>Convert the subtitles to SRT</source>
        <translation>Convertir los subtítulos a SRT</translation>
    </message>
    <message>
        <source>Subtitles:</source>
        <translation>Subtítulos:</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Nombre de archivo</translation>
    </message>
    <message>
        <source>How the downloaded file is named; it always stays in the download folder</source>
        <translation>Cómo se nombra el archivo descargado; siempre se queda en la carpeta de descargas</translation>
    </message>
    <message>
        <source>Title</source>
        <extracomment>A way to name the downloaded file: by the video&apos;s title alone.</extracomment>
        <translation>Título</translation>
    </message>
    <message>
        <source>Title [id]</source>
        <translation>Título [id]</translation>
    </message>
    <message>
        <source>Uploader - Title</source>
        <translation>Autor - Título</translation>
    </message>
    <message>
        <source>Upload date - Title</source>
        <translation>Fecha de subida - Título</translation>
    </message>
    <message>
        <source>Custom template</source>
        <translation>Plantilla personalizada</translation>
    </message>
    <message>
        <source>File name template</source>
        <translation>Plantilla de nombre de archivo</translation>
    </message>
    <message>
        <source>The engine&apos;s template, for example %(title)s [%(id)s]</source>
        <translation>La plantilla del motor, por ejemplo %(title)s [%(id)s]</translation>
    </message>
    <message>
        <source>File name:</source>
        <translation>Nombre de archivo:</translation>
    </message>
    <message>
        <source>Section start</source>
        <translation>Inicio del fragmento</translation>
    </message>
    <message>
        <source>Download from this time on (for example 1:30); empty for the start</source>
        <translation>Descargar desde este momento (por ejemplo 1:30); vacío para el principio</translation>
    </message>
    <message>
        <source>Section end</source>
        <translation>Fin del fragmento</translation>
    </message>
    <message>
        <source>Download up to this time (for example 2:45); empty for the end</source>
        <translation>Descargar hasta este momento (por ejemplo 2:45); vacío para el final</translation>
    </message>
    <message>
        <source>to</source>
        <extracomment>Between the start and the end of a section: &quot;1:30 to 2:45&quot;.</extracomment>
        <translation>a</translation>
    </message>
    <message>
        <source>Section:</source>
        <translation>Fragmento:</translation>
    </message>
    <message>
        <source>Rate limit</source>
        <translation>Límite de velocidad</translation>
    </message>
    <message>
        <source>The most bytes a second the download may take (for example 500K or 2M); empty for no limit</source>
        <translation>Máximo de bytes por segundo que puede usar la descarga (por ejemplo 500K o 2M); vacío para sin límite</translation>
    </message>
    <message>
        <source>Rate limit:</source>
        <translation>Límite de velocidad:</translation>
    </message>
    <message>
        <source>SponsorBlock</source>
        <translation>SponsorBlock</translation>
    </message>
    <message>
        <source>Segments the SponsorBlock community marked: removed from the file, or marked as chapters</source>
        <translation>Segmentos marcados por la comunidad de SponsorBlock: se quitan del archivo o se marcan como capítulos</translation>
    </message>
    <message>
        <source>Off</source>
        <extracomment>SponsorBlock not used.</extracomment>
        <translation>Desactivado</translation>
    </message>
    <message>
        <source>Remove segments</source>
        <translation>Quitar segmentos</translation>
    </message>
    <message>
        <source>Mark as chapters</source>
        <translation>Marcar como capítulos</translation>
    </message>
    <message>
        <source>SponsorBlock:</source>
        <translation>SponsorBlock:</translation>
    </message>
    <message>
        <source>SponsorBlock category %1</source>
        <translation>Categoría de SponsorBlock %1</translation>
    </message>
    <message>
        <source>Segments of the kind &quot;%1&quot;</source>
        <translation>Segmentos del tipo &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Thumbnail</source>
        <translation>Miniatura</translation>
    </message>
    <message>
        <source>Embed the thumbnail</source>
        <translation>Incrustar la miniatura</translation>
    </message>
    <message>
        <source>Put the thumbnail into the file (cover art for audio formats that take one)</source>
        <translation>Incluir la miniatura en el archivo (portada en los formatos de audio que la admiten)</translation>
    </message>
    <message>
        <source>Metadata</source>
        <translation>Metadatos</translation>
    </message>
    <message>
        <source>Embed the metadata</source>
        <translation>Incrustar los metadatos</translation>
    </message>
    <message>
        <source>Put the title, uploader, date and description into the file</source>
        <translation>Incluir el título, el autor, la fecha y la descripción en el archivo</translation>
    </message>
    <message>
        <source>Chapters</source>
        <translation>Capítulos</translation>
    </message>
    <message>
        <source>Embed the chapters</source>
        <translation>Incrustar los capítulos</translation>
    </message>
    <message>
        <source>Put the video&apos;s chapters into the file</source>
        <translation>Incluir los capítulos del vídeo en el archivo</translation>
    </message>
    <message>
        <source>Embed:</source>
        <translation>Incrustar:</translation>
    </message>
    <message>
        <source>Choose the cookies file, or no cookies.</source>
        <translation>Elija el archivo de cookies o no use cookies.</translation>
    </message>
    <message>
        <source>The subtitle languages must be codes such as en, de or pt-BR: %1</source>
        <translation>Los idiomas de subtítulos deben ser códigos como en, de o pt-BR: %1</translation>
    </message>
    <message>
        <source>Choose at least one SponsorBlock category.</source>
        <translation>Elija al menos una categoría de SponsorBlock.</translation>
    </message>
    <message>
        <source>The rate limit must be a number of bytes a second, such as 500K or 2M.</source>
        <translation>El límite de velocidad debe ser un número de bytes por segundo, como 500K o 2M.</translation>
    </message>
    <message>
        <source>Video title</source>
        <extracomment>The file name preview&apos;s example, before a video is validated.</extracomment>
        <translation>Título del vídeo</translation>
    </message>
    <message>
        <source>Uploader</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>File name: %1</source>
        <translation>Nombre de archivo: %1</translation>
    </message>
    <message>
        <source>Subtitles offered: %1</source>
        <translation>Subtítulos disponibles: %1</translation>
    </message>
    <message>
        <source>Automatic captions offered: %1</source>
        <translation>Subtítulos automáticos disponibles: %1</translation>
    </message>
    <message>
        <source>Sponsor</source>
        <extracomment>SponsorBlock&apos;s segment categories, as SponsorBlock names them.</extracomment>
        <translation>Patrocinador</translation>
    </message>
    <message>
        <source>Self-promotion</source>
        <translation>Autopromoción</translation>
    </message>
    <message>
        <source>Interaction reminder</source>
        <translation>Recordatorio de interacción</translation>
    </message>
    <message>
        <source>Intro</source>
        <translation>Introducción</translation>
    </message>
    <message>
        <source>Outro</source>
        <translation>Cierre</translation>
    </message>
    <message>
        <source>Preview</source>
        <extracomment>A SponsorBlock category: a recap or preview of other parts of the video.</extracomment>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>Filler</source>
        <translation>Relleno</translation>
    </message>
    <message>
        <source>Music: off-topic</source>
        <translation>Música: sección sin música</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <extracomment>%1 is a cut list of languages; %n counts those left out.</extracomment>
        <translation>
            <numerusform>%1 y %n más</numerusform>
            <numerusform>%1 y %n más</numerusform>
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
            <numerusform>⚠️ Se ha alcanzado el límite de la cola (%n elemento). Termine o quite algunas descargas antes de añadir más.</numerusform>
            <numerusform>⚠️ Se ha alcanzado el límite de la cola (%n elementos). Termine o quite algunas descargas antes de añadir más.</numerusform>
        </translation>
    </message>
    <message>
        <source>Video from %1...</source>
        <extracomment>%1: the first 30 characters of the video&apos;s address</extracomment>
        <translation>Vídeo de %1...</translation>
    </message>
    <message>
        <source>Unknown</source>
        <extracomment>The uploader of a video not known yet</extracomment>
        <translation>Desconocido</translation>
    </message>
    <message>
        <source>Loading video info.</source>
        <translation>Cargando la información del vídeo.</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Espere...</translation>
    </message>
    <message>
        <source>⚠️ This video is already in the current queue or downloading.</source>
        <translation>⚠️ Este vídeo ya está en la cola actual o descargándose.</translation>
    </message>
    <message>
        <source>⚠️ This video is already downloaded in this app session.</source>
        <translation>⚠️ Este vídeo ya se ha descargado en esta sesión de la aplicación.</translation>
    </message>
    <message>
        <source>⚠️ This video is already in the current queue.</source>
        <translation>⚠️ Este vídeo ya está en la cola actual.</translation>
    </message>
    <message>
        <source>⚠️ File already exists. Skipped download: %1</source>
        <translation>⚠️ El archivo ya existe. Descarga omitida: %1</translation>
    </message>
    <message>
        <source>Download error: %1</source>
        <extracomment>%1: what failed, as &quot;The disk is full. Free some space or choose another download folder, then retry.&quot;</extracomment>
        <translation>Error de descarga: %1</translation>
    </message>
    <message>
        <source>No downloads to start</source>
        <translation>No hay descargas que iniciar</translation>
    </message>
    <message>
        <source>Already running maximum downloads (%1/%2)</source>
        <extracomment>%1 of at most %2 downloads run</extracomment>
        <translation>Ya se está ejecutando el máximo de descargas (%1/%2)</translation>
    </message>
    <message numerus="yes">
        <source>▶️ Started %n download(s)</source>
        <translation>
            <numerusform>▶️ %n descarga iniciada</numerusform>
            <numerusform>▶️ %n descargas iniciadas</numerusform>
        </translation>
    </message>
    <message>
        <source>No waiting downloads to start</source>
        <translation>No hay descargas en espera que iniciar</translation>
    </message>
    <message numerus="yes">
        <source>⏸️ Paused %n downloads</source>
        <translation>
            <numerusform>⏸️ %n descarga pausada</numerusform>
            <numerusform>⏸️ %n descargas pausadas</numerusform>
        </translation>
    </message>
    <message>
        <source>No active downloads to pause</source>
        <translation>No hay descargas activas que pausar</translation>
    </message>
    <message numerus="yes">
        <source>⏯️ Resumed %n downloads</source>
        <translation>
            <numerusform>⏯️ %n descarga reanudada</numerusform>
            <numerusform>⏯️ %n descargas reanudadas</numerusform>
        </translation>
    </message>
    <message>
        <source>No paused downloads to resume</source>
        <translation>No hay descargas pausadas que reanudar</translation>
    </message>
    <message>
        <source>No list entries are waiting to be queued</source>
        <translation>No hay entradas de la lista esperando a entrar en la cola</translation>
    </message>
    <message numerus="yes">
        <source>⏹️ %n list entries will not be queued</source>
        <translation>
            <numerusform>⏹️ %n entrada de la lista no se añadirá a la cola</numerusform>
            <numerusform>⏹️ %n entradas de la lista no se añadirán a la cola</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>⚠️ Queued %n entries of the list; %1 were left out: already in the queue or downloaded in this session.</source>
        <extracomment>%n entries queued, %1 entries left out</extracomment>
        <translation>
            <numerusform>⚠️ %n entrada de la lista añadida a la cola; se omitieron %1: ya estaban en la cola o descargadas en esta sesión.</numerusform>
            <numerusform>⚠️ %n entradas de la lista añadidas a la cola; se omitieron %1: ya estaban en la cola o descargadas en esta sesión.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>✅ Queued %n entries of the list</source>
        <translation>
            <numerusform>✅ %n entrada de la lista añadida a la cola</numerusform>
            <numerusform>✅ %n entradas de la lista añadidas a la cola</numerusform>
        </translation>
    </message>
    <message>
        <source>⏹️ All downloads cancelled</source>
        <translation>⏹️ Todas las descargas canceladas</translation>
    </message>
    <message>
        <source>🗑️ Cleared all downloads from queue</source>
        <translation>🗑️ Se han quitado todas las descargas de la cola</translation>
    </message>
    <message numerus="yes">
        <source>🗑️ Cleared %n completed downloads</source>
        <translation>
            <numerusform>🗑️ Se ha quitado %n descarga completada</numerusform>
            <numerusform>🗑️ Se han quitado %n descargas completadas</numerusform>
        </translation>
    </message>
    <message>
        <source>No completed downloads to clear</source>
        <translation>No hay descargas completadas que quitar</translation>
    </message>
    <message>
        <source>▶️ Started download: %1</source>
        <translation>▶️ Descarga iniciada: %1</translation>
    </message>
    <message>
        <source>⏳ Download will start when a slot is free: %1</source>
        <translation>⏳ La descarga empezará cuando haya un hueco libre: %1</translation>
    </message>
    <message>
        <source>▶️ Resumed download: %1</source>
        <translation>▶️ Descarga reanudada: %1</translation>
    </message>
    <message>
        <source>⏸️ Paused download: %1</source>
        <translation>⏸️ Descarga pausada: %1</translation>
    </message>
    <message>
        <source>Cannot pause/resume download in current state</source>
        <translation>No se puede pausar/reanudar la descarga en su estado actual</translation>
    </message>
    <message>
        <source>🛑 Download cancelled: %1</source>
        <translation>🛑 Descarga cancelada: %1</translation>
    </message>
    <message>
        <source>Could not retry download because the original worker was not found.</source>
        <translation>No se ha podido reintentar la descarga porque no se ha encontrado el proceso original.</translation>
    </message>
    <message>
        <source>🔄 Retrying download...</source>
        <translation>🔄 Reintentando la descarga...</translation>
    </message>
    <message>
        <source>🍪 Retrying with the cookies from %1</source>
        <extracomment>%1: a browser, as &quot;Firefox&quot;</extracomment>
        <translation>🍪 Reintentando con las cookies de %1</translation>
    </message>
    <message>
        <source>🍪 Retrying with the cookies file</source>
        <translation>🍪 Reintentando con el archivo de cookies</translation>
    </message>
    <message>
        <source>Retrying download...</source>
        <translation>Reintentando la descarga...</translation>
    </message>
    <message>
        <source>This item is already at the top</source>
        <translation>Este elemento ya está al principio</translation>
    </message>
    <message>
        <source>This item is already at the bottom</source>
        <translation>Este elemento ya está al final</translation>
    </message>
    <message>
        <source>⬆️ Moved item up</source>
        <translation>⬆️ Elemento subido</translation>
    </message>
    <message>
        <source>⬇️ Moved item down</source>
        <translation>⬇️ Elemento bajado</translation>
    </message>
</context>
<context>
    <name>DownloadService</name>
    <message>
        <source>The playlist &quot;%1&quot; has no entries that can be downloaded</source>
        <translation>La lista de reproducción &quot;%1&quot; no tiene entradas que se puedan descargar</translation>
    </message>
    <message numerus="yes">
        <source>📃 Playlist &quot;%1&quot;: %n entries go into the queue</source>
        <extracomment>%1: the playlist&apos;s title</extracomment>
        <translation>
            <numerusform>📃 Lista de reproducción &quot;%1&quot;: %n entrada pasa a la cola</numerusform>
            <numerusform>📃 Lista de reproducción &quot;%1&quot;: %n entradas pasan a la cola</numerusform>
        </translation>
    </message>
    <message>
        <source>📃 Listing the playlist: its entries go into the queue as they are found</source>
        <translation>📃 Leyendo la lista de reproducción: sus entradas pasan a la cola a medida que se encuentran</translation>
    </message>
    <message>
        <source>✅ The cookies work: the engine read &quot;%1&quot;.</source>
        <extracomment>%1: the title of the video the engine read</extracomment>
        <translation>✅ Las cookies funcionan: el motor ha leído &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>%1 Sign in to the site in the browser again, or export a fresh cookies file, then test again.</source>
        <extracomment>%1: what the site refused, as &quot;This video needs a signed-in account.&quot;</extracomment>
        <translation>%1 Vuelva a iniciar sesión en el sitio desde el navegador o exporte un archivo de cookies nuevo y vuelva a probar.</translation>
    </message>
    <message>
        <source>❌ The test with these cookies failed: %1</source>
        <extracomment>%1: why, as &quot;The chosen cookies file cannot be read.&quot;</extracomment>
        <translation>❌ La prueba con estas cookies ha fallado: %1</translation>
    </message>
</context>
<context>
    <name>DownloadWorker</name>
    <message>
        <source>Critical download error: %1</source>
        <translation>Error crítico de descarga: %1</translation>
    </message>
    <message>
        <source>Critical download error: unknown failure</source>
        <translation>Error crítico de descarga: fallo desconocido</translation>
    </message>
    <message>
        <source>Configuration validation failed: %1</source>
        <translation>Error al validar la configuración: %1</translation>
    </message>
    <message>
        <source>Cannot create output directory: cannot create &apos;%1&apos;</source>
        <translation>No se puede crear la carpeta de salida: no se puede crear &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Output directory &apos;%1&apos; is not writable</source>
        <translation>No se puede escribir en la carpeta de salida &apos;%1&apos;</translation>
    </message>
    <message>
        <source>FFmpeg is required for MP3 conversion but not found</source>
        <translation>Se necesita FFmpeg para la conversión a MP3, pero no se ha encontrado</translation>
    </message>
    <message>
        <source>Insufficient disk space: %1MB available, %2MB required</source>
        <translation>Espacio en disco insuficiente: %1 MB disponibles, %2 MB necesarios</translation>
    </message>
    <message>
        <source>Download execution error: %1</source>
        <translation>Error al ejecutar la descarga: %1</translation>
    </message>
    <message>
        <source>yt-dlp download failed with exit code %1</source>
        <translation>La descarga de yt-dlp ha fallado con el código de salida %1</translation>
    </message>
    <message>
        <source>Finalization error: %1</source>
        <translation>Error al finalizar: %1</translation>
    </message>
    <message>
        <source>No free file name for %1</source>
        <translation>No hay ningún nombre de archivo libre para %1</translation>
    </message>
    <message>
        <source>Cannot rename %1 to %2: %3</source>
        <translation>No se puede cambiar el nombre de %1 a %2: %3</translation>
    </message>
    <message>
        <source>No downloaded file to convert</source>
        <translation>No hay ningún archivo descargado que convertir</translation>
    </message>
</context>
<context>
    <name>EngineCheckWorker</name>
    <message>
        <source>unexpected failure</source>
        <translation>fallo inesperado</translation>
    </message>
    <message>
        <source>❌ Error checking engines</source>
        <translation>❌ Error al comprobar los motores</translation>
    </message>
    <message>
        <source>The engine check could not be completed.</source>
        <translation>No se ha podido completar la comprobación de los motores.</translation>
    </message>
</context>
<context>
    <name>EngineErrors</name>
    <message>
        <source>This address is not a video Tolbrin can download.</source>
        <translation>Esta dirección no es un vídeo que Tolbrin pueda descargar.</translation>
    </message>
    <message>
        <source>Check the link, or open the page in a browser and copy the video&apos;s own address.</source>
        <translation>Compruebe el enlace, o abra la página en un navegador y copie la dirección del propio vídeo.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>El disco está lleno.</translation>
    </message>
    <message>
        <source>Free some space or choose another download folder, then retry.</source>
        <translation>Libere espacio o elija otra carpeta de descargas y vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>ffmpeg, which finishes this download, was not found.</source>
        <translation>No se ha encontrado ffmpeg, necesario para terminar esta descarga.</translation>
    </message>
    <message>
        <source>Install ffmpeg or update the engines in Settings, then retry.</source>
        <translation>Instale ffmpeg o actualice los motores en Ajustes y vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>This video is private.</source>
        <translation>Este vídeo es privado.</translation>
    </message>
    <message>
        <source>Only people the owner invited can watch it: ask the owner for access.</source>
        <translation>Solo pueden verlo las personas invitadas por el propietario: pídale acceso.</translation>
    </message>
    <message>
        <source>This video needs an age check with a signed-in account.</source>
        <translation>Este vídeo requiere una verificación de edad con una cuenta con sesión iniciada.</translation>
    </message>
    <message>
        <source>Retry with the cookies of a browser where you are signed in to an account that passed the age check.</source>
        <translation>Vuelva a intentarlo con las cookies de un navegador en el que haya iniciado sesión con una cuenta que haya superado la verificación de edad.</translation>
    </message>
    <message>
        <source>This video needs a signed-in account.</source>
        <translation>Este vídeo requiere una cuenta con sesión iniciada.</translation>
    </message>
    <message>
        <source>Retry with the cookies of a browser where you are signed in to the site.</source>
        <translation>Vuelva a intentarlo con las cookies de un navegador en el que haya iniciado sesión en el sitio.</translation>
    </message>
    <message>
        <source>This video is not available in your country.</source>
        <translation>Este vídeo no está disponible en su país.</translation>
    </message>
    <message>
        <source>The site blocks it where you are; only a connection from an allowed country gets it.</source>
        <translation>El sitio lo bloquea donde usted está; solo se puede obtener con una conexión desde un país permitido.</translation>
    </message>
    <message>
        <source>This video has been removed or is unavailable.</source>
        <translation>Este vídeo se ha eliminado o no está disponible.</translation>
    </message>
    <message>
        <source>Check the address; if it is right, the video is gone from the site.</source>
        <translation>Compruebe la dirección; si es correcta, el vídeo ya no está en el sitio.</translation>
    </message>
    <message>
        <source>The site is refusing requests for now (too many requests).</source>
        <translation>El sitio rechaza las solicitudes por ahora (demasiadas solicitudes).</translation>
    </message>
    <message>
        <source>Wait a while, then retry with fewer downloads at once.</source>
        <translation>Espere un rato y vuelva a intentarlo con menos descargas a la vez.</translation>
    </message>
    <message>
        <source>The site refused the download (access forbidden).</source>
        <translation>El sitio ha rechazado la descarga (acceso prohibido).</translation>
    </message>
    <message>
        <source>Retry later; if it keeps failing, update the engines in Settings.</source>
        <translation>Vuelva a intentarlo más tarde; si sigue fallando, actualice los motores en Ajustes.</translation>
    </message>
    <message>
        <source>The page was not found.</source>
        <translation>No se ha encontrado la página.</translation>
    </message>
    <message>
        <source>Check that the address is complete and still valid.</source>
        <translation>Compruebe que la dirección esté completa y siga siendo válida.</translation>
    </message>
    <message>
        <source>The chosen format or quality is not available for this video.</source>
        <translation>El formato o la calidad elegidos no están disponibles para este vídeo.</translation>
    </message>
    <message>
        <source>Choose another format or quality, then retry.</source>
        <translation>Elija otro formato u otra calidad y vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>The site could not be reached.</source>
        <translation>No se ha podido acceder al sitio.</translation>
    </message>
    <message>
        <source>Check the internet connection (and any proxy or firewall), then retry.</source>
        <translation>Compruebe la conexión a internet (y cualquier proxy o cortafuegos) y vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>The browser&apos;s cookies could not be read.</source>
        <translation>No se han podido leer las cookies del navegador.</translation>
    </message>
    <message>
        <source>Close the browser and retry, or choose Firefox, whose cookies are read most reliably, or a cookies.txt file exported from the browser.</source>
        <translation>Cierre el navegador y vuelva a intentarlo, o elija Firefox, cuyas cookies se leen de forma más fiable, o un archivo cookies.txt exportado del navegador.</translation>
    </message>
    <message>
        <source>The account signed in to %1 cannot watch it: sign in there with one that can, then retry.</source>
        <translation>La cuenta con la sesión iniciada en %1 no puede verlo: inicie sesión allí con una que pueda y vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>The account of the cookies file cannot watch it: export the cookies of one that can, then retry.</source>
        <translation>La cuenta del archivo de cookies no puede verlo: exporte las cookies de una que pueda y vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>Tolbrin&apos;s yt-dlp is out of date and sites change often: update yt-dlp, then retry.</source>
        <translation>El yt-dlp de Tolbrin está desactualizado y los sitios cambian a menudo: actualice yt-dlp y vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>Tolbrin&apos;s yt-dlp is %1 and sites change often: update yt-dlp, then retry.</source>
        <extracomment>%1: how old the engine is, as &quot;3 months old&quot;</extracomment>
        <translation>El yt-dlp de Tolbrin tiene %1 y los sitios cambian a menudo: actualice yt-dlp y vuelva a intentarlo.</translation>
    </message>
</context>
<context>
    <name>EngineHealthDialog</name>
    <message>
        <source>✅ Installed</source>
        <translation>✅ Instalado</translation>
    </message>
    <message>
        <source>❌ Missing</source>
        <translation>❌ No encontrado</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Versión:</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>Ubicación:</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Estado:</translation>
    </message>
    <message>
        <source>Missing</source>
        <extracomment>An engine&apos;s status: its program file was not found</extracomment>
        <translation>No encontrado</translation>
    </message>
    <message>
        <source>Expected filename:</source>
        <translation>Nombre de archivo esperado:</translation>
    </message>
    <message>
        <source>Tolbrin Engine Health</source>
        <translation>Estado de los motores de Tolbrin</translation>
    </message>
    <message>
        <source>🛠 Tolbrin Engine Health</source>
        <translation>🛠 Estado de los motores de Tolbrin</translation>
    </message>
    <message>
        <source>Detailed status for the four external engines used by Tolbrin.</source>
        <translation>Estado detallado de los cuatro motores externos que usa Tolbrin.</translation>
    </message>
    <message>
        <source>❌ The engine check could not be completed</source>
        <translation>❌ No se ha podido completar la comprobación de los motores</translation>
    </message>
    <message>
        <source>✅ All four Tolbrin engines are installed and ready</source>
        <translation>✅ Los cuatro motores de Tolbrin están instalados y listos</translation>
    </message>
    <message numerus="yes">
        <source>⚠️ %n of 4 required engines are available</source>
        <translation>
            <numerusform>⚠️ %n de 4 motores necesarios está disponible</numerusform>
            <numerusform>⚠️ %n de 4 motores necesarios están disponibles</numerusform>
        </translation>
    </message>
    <message>
        <source>Close</source>
        <extracomment>Closes the Engine Health dialog</extracomment>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>FileConversionWorker</name>
    <message>
        <source>FFmpeg rejected one of the conversion options. Try choosing another output format or quality.</source>
        <translation>FFmpeg ha rechazado una de las opciones de conversión. Pruebe a elegir otro formato de salida u otra calidad.</translation>
    </message>
    <message>
        <source>This FFmpeg build does not support the encoder needed for the selected output format.</source>
        <translation>Esta compilación de FFmpeg no admite el codificador necesario para el formato de salida seleccionado.</translation>
    </message>
    <message>
        <source>Tolbrin does not have permission to write the output file. Please choose another folder or close any app using the file.</source>
        <translation>Tolbrin no tiene permiso para escribir el archivo de salida. Elija otra carpeta o cierre cualquier aplicación que esté usando el archivo.</translation>
    </message>
    <message>
        <source>There is not enough free disk space to complete the conversion.</source>
        <translation>No hay suficiente espacio libre en disco para completar la conversión.</translation>
    </message>
    <message>
        <source>The output file already exists. Enable &apos;Overwrite existing files&apos; or choose a different output folder.</source>
        <translation>El archivo de salida ya existe. Active &apos;Sobrescribir archivos existentes&apos; o elija otra carpeta de salida.</translation>
    </message>
    <message>
        <source>The input file appears to be damaged or unsupported.</source>
        <translation>El archivo de entrada parece estar dañado o no es compatible.</translation>
    </message>
    <message>
        <source>FFmpeg could not complete the conversion. Please try another format or quality.</source>
        <translation>FFmpeg no ha podido completar la conversión. Pruebe otro formato u otra calidad.</translation>
    </message>
    <message>
        <source>%1 was not converted: its output %2 is the file just converted from %3. Rename one of them or convert it to another folder.</source>
        <translation>%1 no se ha convertido: su salida %2 es el archivo recién convertido a partir de %3. Cambie el nombre de uno de ellos o conviértalo en otra carpeta.</translation>
    </message>
    <message>
        <source>Critical conversion error: %1</source>
        <translation>Error crítico de conversión: %1</translation>
    </message>
    <message>
        <source>FFmpeg not found. Please install or update FFmpeg.</source>
        <translation>No se ha encontrado FFmpeg. Instale o actualice FFmpeg.</translation>
    </message>
    <message>
        <source>Input file and output file are the same. Please choose a different output format or folder.</source>
        <translation>El archivo de entrada y el de salida son el mismo. Elija otro formato de salida u otra carpeta.</translation>
    </message>
    <message>
        <source>Unsupported output format: %1</source>
        <translation>Formato de salida no compatible: %1</translation>
    </message>
    <message>
        <source>Input file not found: %1</source>
        <translation>No se ha encontrado el archivo de entrada: %1</translation>
    </message>
    <message>
        <source>Cannot create the output folder: %1</source>
        <translation>No se puede crear la carpeta de salida: %1</translation>
    </message>
    <message>
        <source>Conversion error: %1</source>
        <translation>Error de conversión: %1</translation>
    </message>
    <message>
        <source>%1

Details: %2</source>
        <extracomment>%1 is the plain explanation, %2 what ffmpeg wrote</extracomment>
        <translation>%1

Detalles: %2</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Error desconocido</translation>
    </message>
</context>
<context>
    <name>HistoryPage</name>
    <message>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Title</source>
        <extracomment>A column of the history table: the video&apos;s title.</extracomment>
        <translation>Título</translation>
    </message>
    <message>
        <source>Size</source>
        <extracomment>A column of the history table: the file&apos;s size.</extracomment>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Ruta</translation>
    </message>
    <message>
        <source>All Downloads</source>
        <translation>Todas las descargas</translation>
    </message>
    <message>
        <source>Completed</source>
        <extracomment>A filter of the history: only the downloads that completed.</extracomment>
        <translation>Completadas</translation>
    </message>
    <message>
        <source>Failed</source>
        <extracomment>A filter of the history: only the downloads that failed.</extracomment>
        <translation>Fallidas</translation>
    </message>
    <message>
        <source>This Week</source>
        <translation>Esta semana</translation>
    </message>
    <message>
        <source>This Month</source>
        <translation>Este mes</translation>
    </message>
    <message>
        <source>Download History</source>
        <translation>Historial de descargas</translation>
    </message>
    <message>
        <source>🗑️  Clear History</source>
        <translation>🗑️  Borrar historial</translation>
    </message>
    <message>
        <source>Remove every entry from the download history</source>
        <translation>Quitar todas las entradas del historial de descargas</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Borrar historial</translation>
    </message>
    <message>
        <source>📤  Export</source>
        <extracomment>Saves the download history as a CSV file.</extracomment>
        <translation>📤  Exportar</translation>
    </message>
    <message>
        <source>Save the download history as a CSV file</source>
        <translation>Guardar el historial de descargas como archivo CSV</translation>
    </message>
    <message>
        <source>Export History</source>
        <translation>Exportar historial</translation>
    </message>
    <message>
        <source>🔍  Search download history...</source>
        <translation>🔍  Buscar en el historial de descargas...</translation>
    </message>
    <message>
        <source>Search download history</source>
        <translation>Buscar en el historial de descargas</translation>
    </message>
    <message>
        <source>Filter downloads</source>
        <translation>Filtrar descargas</translation>
    </message>
    <message>
        <source>Download history</source>
        <translation>Historial de descargas</translation>
    </message>
    <message>
        <source>Are you sure you want to clear the download history?</source>
        <translation>¿Seguro que desea borrar el historial de descargas?</translation>
    </message>
    <message>
        <source>🗑️ Download history cleared</source>
        <translation>🗑️ Historial de descargas borrado</translation>
    </message>
    <message>
        <source>No download history to export</source>
        <translation>No hay historial de descargas para exportar</translation>
    </message>
    <message>
        <source>CSV Files (*.csv);;All Files (*)</source>
        <translation>Archivos CSV (*.csv);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Error exporting history: %1</source>
        <translation>Error al exportar el historial: %1</translation>
    </message>
    <message>
        <source>📤 History exported to %1</source>
        <translation>📤 Historial exportado a %1</translation>
    </message>
</context>
<context>
    <name>ImportExportPage</name>
    <message>
        <source>Text Files (*.txt);;All Files (*)</source>
        <translation>Archivos de texto (*.txt);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Batch URL Import</source>
        <translation>Importación de URL por lotes</translation>
    </message>
    <message>
        <source>TOLBRIN BATCH URL IMPORT</source>
        <translation>IMPORTACIÓN DE URL POR LOTES DE TOLBRIN</translation>
    </message>
    <message numerus="yes">
        <source>Found %n valid URLs ready to import</source>
        <translation>
            <numerusform>Se encontró %n URL válida lista para importar</numerusform>
            <numerusform>Se encontraron %n URL válidas listas para importar</numerusform>
        </translation>
    </message>
    <message>
        <source>⚙ Choose Processing Method</source>
        <translation>⚙ Elija el método de procesamiento</translation>
    </message>
    <message numerus="yes">
        <source>🔍 &lt;b&gt;Validate All&lt;/b&gt;&lt;br&gt;Checks each URL before adding it to the queue. This is safer for large imports and helps Tolbrin show titles and thumbnails earlier.&lt;br&gt;Estimated time: &lt;b&gt;~%1 seconds&lt;/b&gt; with &lt;b&gt;%n&lt;/b&gt; parallel threads.</source>
        <extracomment>%1 is the estimated number of seconds; %n counts the parallel validations.</extracomment>
        <translation>
            <numerusform>🔍 &lt;b&gt;Validar todas&lt;/b&gt;&lt;br&gt;Comprueba cada URL antes de añadirla a la cola. Es más seguro para importaciones grandes y ayuda a Tolbrin a mostrar antes los títulos y las miniaturas.&lt;br&gt;Tiempo estimado: &lt;b&gt;~%1 segundos&lt;/b&gt; con &lt;b&gt;%n&lt;/b&gt; hilo paralelo.</numerusform>
            <numerusform>🔍 &lt;b&gt;Validar todas&lt;/b&gt;&lt;br&gt;Comprueba cada URL antes de añadirla a la cola. Es más seguro para importaciones grandes y ayuda a Tolbrin a mostrar antes los títulos y las miniaturas.&lt;br&gt;Tiempo estimado: &lt;b&gt;~%1 segundos&lt;/b&gt; con &lt;b&gt;%n&lt;/b&gt; hilos paralelos.</numerusform>
        </translation>
    </message>
    <message>
        <source>⚡ &lt;b&gt;Quick Add All&lt;/b&gt;&lt;br&gt;Adds the URLs to the queue quickly without pre-validation. The downloader will fetch video information when each item starts.&lt;br&gt;Estimated time: &lt;b&gt;~2 seconds&lt;/b&gt;.</source>
        <translation>⚡ &lt;b&gt;Añadir todas (rápido)&lt;/b&gt;&lt;br&gt;Añade las URL a la cola rápidamente, sin validación previa. El descargador obtendrá la información del vídeo cuando empiece cada elemento.&lt;br&gt;Tiempo estimado: &lt;b&gt;~2 segundos&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Tolbrin processes imported URLs in controlled batches so the app stays responsive while validation and queue creation run.</source>
        <translation>Tolbrin procesa las URL importadas en lotes controlados para que la aplicación siga respondiendo mientras se ejecutan la validación y la creación de la cola.</translation>
    </message>
    <message>
        <source>🔍 Validate All</source>
        <translation>🔍 Validar todas</translation>
    </message>
    <message>
        <source>Validate All</source>
        <translation>Validar todas</translation>
    </message>
    <message>
        <source>⚡ Quick Add All</source>
        <translation>⚡ Añadir todas (rápido)</translation>
    </message>
    <message>
        <source>Quick Add All</source>
        <translation>Añadir todas (rápido)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <extracomment>Closes the import choice without importing.</extracomment>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>⚡ Adding URLs... %1/%2</source>
        <extracomment>Progress of a quick add: URLs added so far of all.</extracomment>
        <translation>⚡ Añadiendo URL... %1/%2</translation>
    </message>
    <message numerus="yes">
        <source>⚡ Quick added %n URLs to queue</source>
        <translation>
            <numerusform>⚡ Se añadió rápidamente %n URL a la cola</numerusform>
            <numerusform>⚡ Se añadieron rápidamente %n URL a la cola</numerusform>
        </translation>
    </message>
    <message>
        <source>Import / Export</source>
        <translation>Importar / Exportar</translation>
    </message>
    <message>
        <source>Move large URL batches into Tolbrin or save the current download queue as a reusable TXT backup.</source>
        <translation>Traslade grandes lotes de URL a Tolbrin o guarde la cola de descargas actual como copia de seguridad TXT reutilizable.</translation>
    </message>
    <message>
        <source>TXT BATCH INPUT</source>
        <translation>ENTRADA POR LOTES TXT</translation>
    </message>
    <message>
        <source>Import URLs</source>
        <translation>Importar URL</translation>
    </message>
    <message>
        <source>Select a TXT file containing video links and add them to Tolbrin with validation or Quick Add.</source>
        <translation>Seleccione un archivo TXT con enlaces de vídeo y añádalos a Tolbrin con validación o con el añadido rápido.</translation>
    </message>
    <message>
        <source>Up to 100 valid URLs per import session</source>
        <translation>Hasta 100 URL válidas por sesión de importación</translation>
    </message>
    <message>
        <source>Choose validation or faster Quick Add</source>
        <translation>Elija la validación o el añadido rápido, más veloz</translation>
    </message>
    <message>
        <source>📁  Import URLs from File</source>
        <translation>📁  Importar URL desde archivo</translation>
    </message>
    <message>
        <source>QUEUE BACKUP</source>
        <translation>COPIA DE SEGURIDAD DE LA COLA</translation>
    </message>
    <message>
        <source>Export Queue</source>
        <translation>Exportar cola</translation>
    </message>
    <message>
        <source>Save every queued URL to a portable TXT file for backup, migration, or importing again later.</source>
        <translation>Guarde todas las URL de la cola en un archivo TXT portátil como copia de seguridad, para migrarlas o para volver a importarlas más tarde.</translation>
    </message>
    <message>
        <source>Simple human-readable TXT backup</source>
        <translation>Copia de seguridad TXT sencilla y legible</translation>
    </message>
    <message>
        <source>Re-import the saved URLs whenever needed</source>
        <translation>Vuelva a importar las URL guardadas cuando lo necesite</translation>
    </message>
    <message>
        <source>💾  Export Current Queue</source>
        <translation>💾  Exportar la cola actual</translation>
    </message>
    <message>
        <source>Import URLs from File</source>
        <translation>Importar URL desde archivo</translation>
    </message>
    <message>
        <source>Export Current Queue</source>
        <translation>Exportar la cola actual</translation>
    </message>
    <message>
        <source>Batch Import Safety</source>
        <translation>Seguridad de la importación por lotes</translation>
    </message>
    <message>
        <source>Tolbrin imports a maximum of 100 valid URLs per session. When a file contains more, only the first 100 are used so the interface remains responsive and stable.</source>
        <translation>Tolbrin importa un máximo de 100 URL válidas por sesión. Si un archivo contiene más, solo se usan las 100 primeras para que la interfaz siga ágil y estable.</translation>
    </message>
    <message>
        <source>100
URL MAXIMUM</source>
        <extracomment>A badge in two lines: the most URLs an import takes, then these words.</extracomment>
        <translation>100
URL COMO MÁXIMO</translation>
    </message>
    <message>
        <source>An import file is still being read</source>
        <translation>Todavía se está leyendo un archivo de importación</translation>
    </message>
    <message>
        <source>📂 Reading URLs from file...</source>
        <translation>📂 Leyendo URL del archivo...</translation>
    </message>
    <message>
        <source>Error importing URLs: %1</source>
        <translation>Error al importar URL: %1</translation>
    </message>
    <message>
        <source>No URLs found in file</source>
        <translation>No se encontraron URL en el archivo</translation>
    </message>
    <message>
        <source>No valid video URLs found in file</source>
        <translation>No se encontraron URL de vídeo válidas en el archivo</translation>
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
            <numerusform>⚠️ Su archivo contiene %n URL válida.

Tolbrin limita de forma segura las importaciones a %1 URL por sesión para que la aplicación siga ágil y estable.

Solo se importarán las %1 PRIMERAS URL.

Las URL restantes se ignorarán en esta importación.

Puede importar las URL restantes en otra sesión.

¿Desea continuar?</numerusform>
            <numerusform>⚠️ Su archivo contiene %n URL válidas.

Tolbrin limita de forma segura las importaciones a %1 URL por sesión para que la aplicación siga ágil y estable.

Solo se importarán las %1 PRIMERAS URL.

Las URL restantes se ignorarán en esta importación.

Puede importar las URL restantes en otra sesión.

¿Desea continuar?</numerusform>
        </translation>
    </message>
    <message>
        <source>Large Batch — Tolbrin</source>
        <translation>Lote grande — Tolbrin</translation>
    </message>
    <message numerus="yes">
        <source>📥 Queued %n URLs for parallel validation
⏱️ Estimated time: %1 seconds</source>
        <extracomment>%n counts the URLs; %1 is the estimated number of seconds.</extracomment>
        <translation>
            <numerusform>📥 %n URL puesta en cola para validación en paralelo
⏱️ Tiempo estimado: %1 segundos</numerusform>
            <numerusform>📥 %n URL puestas en cola para validación en paralelo
⏱️ Tiempo estimado: %1 segundos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>📥 Validating %n URLs...</source>
        <translation>
            <numerusform>📥 Validando %n URL...</numerusform>
            <numerusform>📥 Validando %n URL...</numerusform>
        </translation>
    </message>
    <message>
        <source>No downloads in queue to export</source>
        <translation>No hay descargas en la cola para exportar</translation>
    </message>
    <message>
        <source>Error exporting queue: %1</source>
        <translation>Error al exportar la cola: %1</translation>
    </message>
    <message>
        <source>📤 Queue exported to %1</source>
        <translation>📤 Cola exportada a %1</translation>
    </message>
</context>
<context>
    <name>InfoFetchScheduler</name>
    <message>
        <source>the engine ended without a result</source>
        <extracomment>Follows &quot;Error fetching video info: &quot;</extracomment>
        <translation>el motor terminó sin resultado</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Detected URL: %1</source>
        <translation>URL detectada: %1</translation>
    </message>
    <message>
        <source>📎 Video URL detected from clipboard!</source>
        <translation>📎 ¡URL de vídeo detectada en el portapapeles!</translation>
    </message>
    <message>
        <source>Auto-added playlist to queue: %1</source>
        <translation>Lista de reproducción añadida automáticamente a la cola: %1</translation>
    </message>
    <message>
        <source>Detected but not added to queue: %1</source>
        <translation>Detectada, pero no añadida a la cola: %1</translation>
    </message>
    <message>
        <source>Auto-added to queue: %1</source>
        <translation>Añadida automáticamente a la cola: %1</translation>
    </message>
    <message>
        <source>📎 Clipboard URL added to download queue!</source>
        <translation>📎 ¡URL del portapapeles añadida a la cola de descargas!</translation>
    </message>
    <message>
        <source>📁 Default output folder set to: %1</source>
        <translation>📁 Carpeta de salida predeterminada: %1</translation>
    </message>
    <message>
        <source>📥 URL dropped successfully!</source>
        <translation>📥 ¡URL soltada correctamente!</translation>
    </message>
</context>
<context>
    <name>PathManager</name>
    <message>
        <source>⚠️ Tolbrin has no private folder for its data, so settings, history and the queue are not saved in this session. See the log for why.</source>
        <translation>⚠️ Tolbrin no tiene una carpeta privada para sus datos, por lo que los ajustes, el historial y la cola no se guardan en esta sesión. Consulte el registro para saber por qué.</translation>
    </message>
</context>
<context>
    <name>PlaylistDialog</name>
    <message>
        <source>Download a Playlist</source>
        <translation>Descargar una lista de reproducción</translation>
    </message>
    <message>
        <source>Listing the entries…</source>
        <translation>Listando las entradas…</translation>
    </message>
    <message>
        <source>Filter by title</source>
        <translation>Filtrar por título</translation>
    </message>
    <message>
        <source>Filter entries by title</source>
        <translation>Filtrar entradas por título</translation>
    </message>
    <message>
        <source>Entries of the list</source>
        <translation>Entradas de la lista</translation>
    </message>
    <message>
        <source>All</source>
        <extracomment>Picks every entry the filter shows.</extracomment>
        <translation>Todas</translation>
    </message>
    <message>
        <source>Pick every entry shown</source>
        <translation>Seleccionar todas las entradas mostradas</translation>
    </message>
    <message>
        <source>Picks every available entry the filter shows</source>
        <translation>Selecciona todas las entradas disponibles que muestra el filtro</translation>
    </message>
    <message>
        <source>None</source>
        <extracomment>Picks no entry of those the filter shows.</extracomment>
        <translation>Ninguna</translation>
    </message>
    <message>
        <source>Pick no entry shown</source>
        <translation>No seleccionar ninguna entrada mostrada</translation>
    </message>
    <message>
        <source>Leaves out every entry the filter shows</source>
        <translation>Deselecciona todas las entradas que muestra el filtro</translation>
    </message>
    <message>
        <source>Numbers</source>
        <extracomment>Before a range of entry numbers: &quot;Numbers 1 to 20&quot;.</extracomment>
        <translation>Números</translation>
    </message>
    <message>
        <source>First number of the range</source>
        <translation>Primer número del intervalo</translation>
    </message>
    <message>
        <source>Last number of the range</source>
        <translation>Último número del intervalo</translation>
    </message>
    <message>
        <source>to</source>
        <extracomment>Between the first and the last number of a range.</extracomment>
        <translation>a</translation>
    </message>
    <message>
        <source>Pick Range</source>
        <translation>Seleccionar intervalo</translation>
    </message>
    <message>
        <source>Pick exactly the entries of the range</source>
        <translation>Seleccionar solo las entradas del intervalo</translation>
    </message>
    <message>
        <source>Picks the available entries whose numbers lie in the range and leaves out the others</source>
        <translation>Selecciona las entradas disponibles cuyos números están en el intervalo y deselecciona las demás</translation>
    </message>
    <message>
        <source>Put the files into a folder named after the list</source>
        <translation>Guardar los archivos en una carpeta con el nombre de la lista</translation>
    </message>
    <message>
        <source>Creates a folder with the list&apos;s title inside the download folder</source>
        <translation>Crea una carpeta con el título de la lista dentro de la carpeta de descargas</translation>
    </message>
    <message>
        <source>Number the files in list order (001 - Title)</source>
        <translation>Numerar los archivos según el orden de la lista (001 - Título)</translation>
    </message>
    <message>
        <source>Puts each entry&apos;s number in the list before its file name</source>
        <translation>Antepone al nombre de archivo el número de cada entrada en la lista</translation>
    </message>
    <message>
        <source>Cancel</source>
        <extracomment>Stops the listing and closes the dialog without queueing.</extracomment>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Cancel and close</source>
        <translation>Cancelar y cerrar</translation>
    </message>
    <message>
        <source>Playlist is empty or private.</source>
        <translation>La lista de reproducción está vacía o es privada.</translation>
    </message>
    <message>
        <source>Untitled list</source>
        <translation>Lista sin título</translation>
    </message>
    <message>
        <source>Download a Playlist: %1</source>
        <translation>Descargar una lista de reproducción: %1</translation>
    </message>
    <message>
        <source>This address is a single video, not a list.</source>
        <translation>Esta dirección es un solo vídeo, no una lista.</translation>
    </message>
    <message>
        <source>Nothing to list</source>
        <translation>Nada que listar</translation>
    </message>
    <message numerus="yes">
        <source>Queue %n Download(s)</source>
        <translation>
            <numerusform>Añadir %n descarga a la cola</numerusform>
            <numerusform>Añadir %n descargas a la cola</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Listing… %n entries so far</source>
        <translation>
            <numerusform>Listando… %n entrada hasta ahora</numerusform>
            <numerusform>Listando… %n entradas hasta ahora</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n entries picked</source>
        <translation>
            <numerusform>%1 de %n entrada seleccionada</numerusform>
            <numerusform>%1 de %n entradas seleccionadas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 by %2 · %n entries</source>
        <extracomment>%1 is the list&apos;s title, %2 its uploader; %n counts its entries.</extracomment>
        <translation>
            <numerusform>%1 de %2 · %n entrada</numerusform>
            <numerusform>%1 de %2 · %n entradas</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 by %2</source>
        <extracomment>%1 is the list&apos;s title, %2 its uploader.</extracomment>
        <translation>%1 de %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 · %n entries</source>
        <extracomment>%1 is the list&apos;s title; %n counts its entries.</extracomment>
        <translation>
            <numerusform>%1 · %n entrada</numerusform>
            <numerusform>%1 · %n entradas</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PlaylistListing</name>
    <message numerus="yes">
        <source>The playlist could not be read to its end (%1). The %n entries listed can be downloaded.</source>
        <extracomment>%1 says why the listing stopped; %n counts the entries listed until then.</extracomment>
        <translation>
            <numerusform>No se pudo leer la lista de reproducción hasta el final (%1). Se puede descargar %n entrada listada.</numerusform>
            <numerusform>No se pudo leer la lista de reproducción hasta el final (%1). Se pueden descargar las %n entradas listadas.</numerusform>
        </translation>
    </message>
    <message>
        <source>Video URL must start with http:// or https://.</source>
        <translation>La URL del vídeo debe empezar por http:// o https://.</translation>
    </message>
    <message numerus="yes">
        <source>Listing the playlist timed out after %n seconds.</source>
        <translation>
            <numerusform>Se agotó el tiempo al leer la lista de reproducción tras %n segundo.</numerusform>
            <numerusform>Se agotó el tiempo al leer la lista de reproducción tras %n segundos.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>no new entry for %n seconds</source>
        <extracomment>Why a listing stopped, inside &quot;The playlist could not be read to its end (…)&quot;.</extracomment>
        <translation>
            <numerusform>ninguna entrada nueva en %n segundo</numerusform>
            <numerusform>ninguna entrada nueva en %n segundos</numerusform>
        </translation>
    </message>
    <message>
        <source>Error listing the playlist: %1</source>
        <extracomment>%1 is what the engine said.</extracomment>
        <translation>Error al leer la lista de reproducción: %1</translation>
    </message>
    <message>
        <source>Playlist is empty or private.</source>
        <translation>La lista de reproducción está vacía o es privada.</translation>
    </message>
</context>
<context>
    <name>PlaylistModel</name>
    <message>
        <source>Unavailable: the site marks this entry private, removed or for members only.</source>
        <translation>No disponible: el sitio marca esta entrada como privada, eliminada o solo para miembros.</translation>
    </message>
    <message>
        <source>%1 (unavailable)</source>
        <translation>%1 (no disponible)</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Duración</translation>
    </message>
</context>
<context>
    <name>QueueCard</name>
    <message>
        <source>⏳ Waiting in queue</source>
        <translation>⏳ En espera en la cola</translation>
    </message>
    <message>
        <source>🔍 Fetching video info</source>
        <translation>🔍 Obteniendo información del vídeo</translation>
    </message>
    <message>
        <source>⬇️ Downloading</source>
        <translation>⬇️ Descargando</translation>
    </message>
    <message>
        <source>✅ Download complete</source>
        <translation>✅ Descarga completada</translation>
    </message>
    <message>
        <source>⏸️ Paused</source>
        <translation>⏸️ En pausa</translation>
    </message>
    <message>
        <source>❌ Cancelled</source>
        <translation>❌ Cancelada</translation>
    </message>
    <message>
        <source>⚠️ Error occurred</source>
        <translation>⚠️ Se produjo un error</translation>
    </message>
    <message>
        <source>Unknown (%1)</source>
        <extracomment>The status of a download whose status code is not known</extracomment>
        <translation>Desconocido (%1)</translation>
    </message>
    <message>
        <source>Unknown Video</source>
        <translation>Vídeo desconocido</translation>
    </message>
    <message>
        <source>🔄 Converting to %1</source>
        <extracomment>%1: the format made, as &quot;MP3&quot;</extracomment>
        <translation>🔄 Convirtiendo a %1</translation>
    </message>
</context>
<context>
    <name>QueuePage</name>
    <message>
        <source>🎬 No Downloads Yet

Add a video URL or import a batch file to start downloading.</source>
        <translation>🎬 Aún no hay descargas

Añada una URL de vídeo o importe un archivo de lote para empezar a descargar.</translation>
    </message>
    <message>
        <source>The site could not be read.</source>
        <translation>No se pudo leer el sitio.</translation>
    </message>
    <message>
        <source>⚡ Idle</source>
        <translation>⚡ Inactivo</translation>
    </message>
    <message>
        <source>Download Queue</source>
        <translation>Cola de descargas</translation>
    </message>
    <message>
        <source>Download queue</source>
        <translation>Cola de descargas</translation>
    </message>
    <message>
        <source>▶️ Start All</source>
        <translation>▶️ Iniciar todas</translation>
    </message>
    <message>
        <source>Start all queued downloads</source>
        <translation>Iniciar todas las descargas en cola</translation>
    </message>
    <message>
        <source>⏸️ Pause All</source>
        <translation>⏸️ Pausar todas</translation>
    </message>
    <message>
        <source>Pause all active downloads</source>
        <translation>Pausar todas las descargas activas</translation>
    </message>
    <message>
        <source>⏯️ Resume All</source>
        <translation>⏯️ Reanudar todas</translation>
    </message>
    <message>
        <source>Resume all paused downloads</source>
        <translation>Reanudar todas las descargas en pausa</translation>
    </message>
    <message>
        <source>⏹️ Cancel All</source>
        <translation>⏹️ Cancelar todas</translation>
    </message>
    <message>
        <source>Cancel all downloads</source>
        <translation>Cancelar todas las descargas</translation>
    </message>
    <message>
        <source>🗑️ Clear Completed</source>
        <translation>🗑️ Quitar completadas</translation>
    </message>
    <message>
        <source>Remove completed downloads</source>
        <translation>Quitar las descargas completadas</translation>
    </message>
    <message>
        <source>🗑️ Clear All</source>
        <translation>🗑️ Quitar todas</translation>
    </message>
    <message>
        <source>Clear entire queue</source>
        <translation>Vaciar toda la cola</translation>
    </message>
    <message>
        <source>Cancel Waiting Entries</source>
        <translation>Cancelar entradas en espera</translation>
    </message>
    <message>
        <source>Drop the list entries that wait for a place in the queue</source>
        <translation>Descartar las entradas de la lista que esperan un hueco en la cola</translation>
    </message>
    <message>
        <source>📃 1 more list entry waits to be queued: it follows as soon as a place in the queue frees up.</source>
        <translation>📃 1 entrada más de la lista espera para entrar en la cola: se añadirá en cuanto quede libre un hueco en la cola.</translation>
    </message>
    <message numerus="yes">
        <source>📃 %n more list entries wait to be queued: they follow in list order as places in the queue free up.</source>
        <translation>
            <numerusform>📃 %n entrada más de la lista espera para entrar en la cola: se añadirá en cuanto quede libre un hueco en la cola.</numerusform>
            <numerusform>📃 %n entradas más de la lista esperan para entrar en la cola: se añadirán en el orden de la lista a medida que queden huecos libres en la cola.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Drop the %n list entries that wait to be queued?

The downloads already in the queue stay.</source>
        <translation>
            <numerusform>¿Descartar %n entrada de la lista que espera para entrar en la cola?

Las descargas que ya están en la cola se mantienen.</numerusform>
            <numerusform>¿Descartar las %n entradas de la lista que esperan para entrar en la cola?

Las descargas que ya están en la cola se mantienen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Cancel All Downloads</source>
        <translation>Cancelar todas las descargas</translation>
    </message>
    <message>
        <source>Are you sure you want to cancel all downloads?</source>
        <translation>¿Seguro que desea cancelar todas las descargas?</translation>
    </message>
    <message>
        <source>Clear All Downloads</source>
        <translation>Quitar todas las descargas</translation>
    </message>
    <message>
        <source>Are you sure you want to clear the entire download queue?

This will cancel active downloads and remove all queue items.</source>
        <translation>¿Seguro que desea vaciar toda la cola de descargas?

Se cancelarán las descargas activas y se quitarán todos los elementos de la cola.</translation>
    </message>
    <message>
        <source>Download folder not found</source>
        <translation>No se encontró la carpeta de descargas</translation>
    </message>
    <message>
        <source>Error opening folder: no file manager could open %1</source>
        <extracomment>%1: the folder</extracomment>
        <translation>Error al abrir la carpeta: ningún gestor de archivos pudo abrir %1</translation>
    </message>
    <message>
        <source>📁 Opened download folder</source>
        <translation>📁 Carpeta de descargas abierta</translation>
    </message>
    <message>
        <source>Choose a Cookies File</source>
        <translation>Elija un archivo de cookies</translation>
    </message>
    <message>
        <source>Cookies (*.txt);;All (*)</source>
        <extracomment>File dialog filters: keep &quot;(*.txt)&quot;, &quot;(*)&quot; and &quot;;;&quot;</extracomment>
        <translation>Cookies (*.txt);;Todos (*)</translation>
    </message>
    <message>
        <source>Remove Download</source>
        <translation>Quitar descarga</translation>
    </message>
    <message>
        <source>This download has not finished. Cancel it and remove it from the queue?</source>
        <translation>Esta descarga no ha terminado. ¿Desea cancelarla y quitarla de la cola?</translation>
    </message>
    <message>
        <source>🛑 Download cancelled and removed from the queue</source>
        <translation>🛑 Descarga cancelada y quitada de la cola</translation>
    </message>
    <message>
        <source>🗑️ Removed from the queue</source>
        <translation>🗑️ Quitada de la cola</translation>
    </message>
</context>
<context>
    <name>QueueSummary</name>
    <message numerus="yes">
        <source>%n downloading</source>
        <extracomment>Downloads in the queue, by state</extracomment>
        <translation>
            <numerusform>%n descargando</numerusform>
            <numerusform>%n descargando</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n paused</source>
        <translation>
            <numerusform>%n en pausa</numerusform>
            <numerusform>%n en pausa</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n waiting</source>
        <translation>
            <numerusform>%n en espera</numerusform>
            <numerusform>%n en espera</numerusform>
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
            <numerusform>%n completada</numerusform>
            <numerusform>%n completadas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n fallida</numerusform>
            <numerusform>%n fallidas</numerusform>
        </translation>
    </message>
    <message>
        <source>no downloads</source>
        <translation>sin descargas</translation>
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
        <translation>no se puede acceder al almacén de configuración</translation>
    </message>
</context>
<context>
    <name>StatisticsFigures</name>
    <message>
        <source>Unknown</source>
        <extracomment>Stands for a missing time, status or size in the recent activity table.</extracomment>
        <translation>Desconocido</translation>
    </message>
    <message>
        <source>Unknown Video</source>
        <translation>Vídeo desconocido</translation>
    </message>
    <message>
        <source>Completed: %1</source>
        <translation>Completadas: %1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Fallidas: %1</translation>
    </message>
    <message>
        <source>Total: %1</source>
        <translation>Total: %1</translation>
    </message>
    <message>
        <source>Downloaded: %1</source>
        <translation>Descargado: %1</translation>
    </message>
    <message>
        <source>Files: %1</source>
        <translation>Archivos: %1</translation>
    </message>
    <message>
        <source>Current: %1</source>
        <translation>Actual: %1</translation>
    </message>
    <message>
        <source>Active: %1</source>
        <translation>Activas: %1</translation>
    </message>
</context>
<context>
    <name>StatisticsPage</name>
    <message>
        <source>Statistics &amp; Analytics</source>
        <translation>Estadísticas y análisis</translation>
    </message>
    <message>
        <source>📊 Recent Activity</source>
        <translation>📊 Actividad reciente</translation>
    </message>
    <message>
        <source>Recent activity</source>
        <translation>Actividad reciente</translation>
    </message>
    <message>
        <source>Time</source>
        <extracomment>The columns of the recent activity table: when, which video, how it ended, how large.</extracomment>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Vídeo</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>No data yet</source>
        <translation>Aún no hay datos</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Descargas</translation>
    </message>
    <message>
        <source>Storage Usage</source>
        <translation>Uso de almacenamiento</translation>
    </message>
    <message>
        <source>Average Speed</source>
        <translation>Velocidad media</translation>
    </message>
</context>
<context>
    <name>Update</name>
    <message>
        <source>The update script cannot use the path: %1</source>
        <translation>El script de actualización no puede usar la ruta: %1</translation>
    </message>
    <message>
        <source>🔄 Checking for Tolbrin updates...</source>
        <translation>🔄 Buscando actualizaciones de Tolbrin...</translation>
    </message>
    <message>
        <source>Invalid version: &apos;%1&apos;</source>
        <translation>Versión no válida: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Error checking for updates: %1</source>
        <translation>Error al buscar actualizaciones: %1</translation>
    </message>
    <message>
        <source>Tolbrin update package</source>
        <translation>Paquete de actualización de Tolbrin</translation>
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
        <translation>🚀 ¡Hay una nueva versión de Tolbrin disponible!

Versión actual: v%1
Última versión: v%2
Paquete de plataforma: %3
Archivo del paquete: %4

Novedades:
%5

¿Desea descargar la actualización ahora?</translation>
    </message>
    <message>
        <source>Tolbrin Update Available</source>
        <translation>Actualización de Tolbrin disponible</translation>
    </message>
    <message>
        <source>✅ Tolbrin is already up to date</source>
        <translation>✅ Tolbrin ya está actualizado</translation>
    </message>
    <message>
        <source>Tolbrin is Up to Date</source>
        <translation>Tolbrin está actualizado</translation>
    </message>
    <message>
        <source>✅ Tolbrin is already up to date.

Current version: v%1
Server version: v%2</source>
        <extracomment>%1 and %2 are version numbers</extracomment>
        <translation>✅ Tolbrin ya está actualizado.

Versión actual: v%1
Versión del servidor: v%2</translation>
    </message>
    <message>
        <source>❌ Update download failed: %1</source>
        <translation>❌ Error al descargar la actualización: %1</translation>
    </message>
    <message>
        <source>Update package URL is missing from manifest</source>
        <translation>Falta la URL del paquete de actualización en el manifiesto</translation>
    </message>
    <message>
        <source>Invalid package file name: %1</source>
        <translation>Nombre de archivo de paquete no válido: %1</translation>
    </message>
    <message>
        <source>Tolbrin Update</source>
        <translation>Actualización de Tolbrin</translation>
    </message>
    <message>
        <source>Downloading Tolbrin update package...</source>
        <translation>Descargando el paquete de actualización de Tolbrin...</translation>
    </message>
    <message>
        <source>Cannot create a temporary file: %1</source>
        <translation>No se puede crear un archivo temporal: %1</translation>
    </message>
    <message>
        <source>Downloading update... </source>
        <extracomment>Followed by the percent done</extracomment>
        <translation>Descargando la actualización... </translation>
    </message>
    <message>
        <source>Update package download failed or timed out</source>
        <translation>La descarga del paquete de actualización falló o superó el tiempo de espera</translation>
    </message>
    <message>
        <source>Downloaded update package is too small and may be corrupted</source>
        <translation>El paquete de actualización descargado es demasiado pequeño y puede estar dañado</translation>
    </message>
    <message>
        <source>Security: manifest is missing SHA256 hash for app package. Cannot verify file integrity. App update aborted.</source>
        <translation>Seguridad: falta el hash SHA256 del paquete de la aplicación en el manifiesto. No se puede verificar la integridad del archivo. Se canceló la actualización de la aplicación.</translation>
    </message>
    <message>
        <source>🔐 Verifying update package integrity...</source>
        <translation>🔐 Verificando la integridad del paquete de actualización...</translation>
    </message>
    <message>
        <source>Update package failed SHA256 verification</source>
        <translation>El paquete de actualización no superó la verificación SHA256</translation>
    </message>
    <message>
        <source>Cannot create the update folder: %1</source>
        <translation>No se puede crear la carpeta de actualización: %1</translation>
    </message>
    <message>
        <source>📦 Preparing update package...</source>
        <translation>📦 Preparando el paquete de actualización...</translation>
    </message>
    <message>
        <source>❌ Update installation failed: %1</source>
        <translation>❌ Error al instalar la actualización: %1</translation>
    </message>
    <message>
        <source>📦 Update package downloaded successfully.
Automatic install support for this platform will be added later.</source>
        <translation>📦 Paquete de actualización descargado correctamente.
La instalación automática para esta plataforma se añadirá más adelante.</translation>
    </message>
    <message>
        <source>⚠️ Tolbrin downloaded a verified update package.

The installer will now start. Save any work, then continue in the installer window.

Continue?</source>
        <translation>⚠️ Tolbrin ha descargado un paquete de actualización verificado.

Ahora se iniciará el instalador. Guarde su trabajo y continúe en la ventana del instalador.

¿Continuar?</translation>
    </message>
    <message>
        <source>Install Tolbrin Update</source>
        <translation>Instalar actualización de Tolbrin</translation>
    </message>
    <message>
        <source>The installer could not be started</source>
        <translation>No se pudo iniciar el instalador</translation>
    </message>
    <message>
        <source>⚠️ Update installation is only available for the packaged Windows version.</source>
        <translation>⚠️ La instalación de actualizaciones solo está disponible para la versión empaquetada de Windows.</translation>
    </message>
    <message>
        <source>No MSI installer or tolbrin.exe was found in the downloaded update package.</source>
        <translation>No se encontró ningún instalador MSI ni tolbrin.exe en el paquete de actualización descargado.</translation>
    </message>
    <message>
        <source>⚠️ Tolbrin will now close to install the update.

The application will restart automatically after the update.

Continue?</source>
        <translation>⚠️ Tolbrin se cerrará ahora para instalar la actualización.

La aplicación se reiniciará automáticamente después de la actualización.

¿Continuar?</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Instalar actualización</translation>
    </message>
    <message>
        <source>The update script could not be started</source>
        <translation>No se pudo iniciar el script de actualización</translation>
    </message>
    <message>
        <source>Cannot rename %1: %2</source>
        <translation>No se puede cambiar el nombre de %1: %2</translation>
    </message>
    <message>
        <source>Cannot remove %1</source>
        <translation>No se puede eliminar %1</translation>
    </message>
    <message>
        <source>Cannot create a file in %1: %2</source>
        <translation>No se puede crear un archivo en %1: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>No se puede escribir %1: %2</translation>
    </message>
    <message>
        <source>today</source>
        <extracomment>The age of a yt-dlp released today</extracomment>
        <translation>hoy</translation>
    </message>
    <message numerus="yes">
        <source>%n day old</source>
        <translation>
            <numerusform>%n día de antigüedad</numerusform>
            <numerusform>%n días de antigüedad</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days old</source>
        <translation>
            <numerusform>%n día de antigüedad</numerusform>
            <numerusform>%n días de antigüedad</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n month old</source>
        <translation>
            <numerusform>%n mes de antigüedad</numerusform>
            <numerusform>%n meses de antigüedad</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n months old</source>
        <translation>
            <numerusform>%n mes de antigüedad</numerusform>
            <numerusform>%n meses de antigüedad</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n year old</source>
        <translation>
            <numerusform>%n año de antigüedad</numerusform>
            <numerusform>%n años de antigüedad</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n years old</source>
        <translation>
            <numerusform>%n año de antigüedad</numerusform>
            <numerusform>%n años de antigüedad</numerusform>
        </translation>
    </message>
    <message>
        <source>configured path</source>
        <extracomment>Where an engine comes from: the path the configuration names</extracomment>
        <translation>ruta configurada</translation>
    </message>
    <message>
        <source>Tolbrin&apos;s engines folder</source>
        <translation>carpeta de motores de Tolbrin</translation>
    </message>
    <message>
        <source>system package</source>
        <extracomment>Where an engine comes from: a package of the operating system</extracomment>
        <translation>paquete del sistema</translation>
    </message>
    <message>
        <source>Tolbrin&apos;s bin folder</source>
        <translation>carpeta bin de Tolbrin</translation>
    </message>
    <message>
        <source>Engine update cancelled</source>
        <translation>Actualización de motores cancelada</translation>
    </message>
    <message>
        <source>Cannot create the engine folder %1</source>
        <translation>No se puede crear la carpeta del motor %1</translation>
    </message>
    <message>
        <source>The release has no %1, so %2 cannot be verified. Nothing was installed.</source>
        <extracomment>%1 is a checksum file&apos;s name, %2 an engine&apos;s name</extracomment>
        <translation>La versión publicada no incluye %1, así que no se puede verificar %2. No se ha instalado nada.</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>No se pudo leer %1: %2</translation>
    </message>
    <message>
        <source>%1 has no checksum for %2. Nothing was installed.</source>
        <translation>%1 no contiene ninguna suma de verificación para %2. No se ha instalado nada.</translation>
    </message>
    <message>
        <source>Cannot create a temporary folder in %1</source>
        <translation>No se puede crear una carpeta temporal en %1</translation>
    </message>
    <message>
        <source>Tolbrin Engine Update</source>
        <translation>Actualización de motores de Tolbrin</translation>
    </message>
    <message>
        <source>Downloading %1...</source>
        <translation>Descargando %1...</translation>
    </message>
    <message>
        <source>Downloading %1... </source>
        <extracomment>Followed by the percent done; %1 is an engine&apos;s name</extracomment>
        <translation>Descargando %1... </translation>
    </message>
    <message>
        <source>%1 download failed: %2</source>
        <translation>Error al descargar %1: %2</translation>
    </message>
    <message>
        <source>🔐 Verifying %1...</source>
        <translation>🔐 Verificando %1...</translation>
    </message>
    <message>
        <source>%1 failed SHA256 verification. Nothing was installed.</source>
        <translation>%1 no superó la verificación SHA256. No se ha instalado nada.</translation>
    </message>
    <message>
        <source>Cannot unpack %1</source>
        <translation>No se puede descomprimir %1</translation>
    </message>
    <message>
        <source>%1 holds no %2. Nothing was installed.</source>
        <translation>%1 no contiene %2. No se ha instalado nada.</translation>
    </message>
    <message>
        <source>The downloaded %1 does not run here. Nothing was installed.</source>
        <translation>El %1 descargado no se ejecuta en este equipo. No se ha instalado nada.</translation>
    </message>
    <message>
        <source>yt-dlp from its releases needs python3, which was not found on this computer. Install python3, then try again.</source>
        <translation>La versión publicada de yt-dlp necesita python3, que no se encontró en este equipo. Instale python3 y vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>Deno publishes no build for this computer.</source>
        <translation>Deno no publica ninguna compilación para este equipo.</translation>
    </message>
    <message>
        <source>🔄 Checking yt-dlp&apos;s latest release...</source>
        <translation>🔄 Buscando la última versión de yt-dlp...</translation>
    </message>
    <message>
        <source>❌ Engine update failed: %1</source>
        <translation>❌ Error al actualizar los motores: %1</translation>
    </message>
    <message>
        <source>🔄 Checking Deno&apos;s latest release...</source>
        <translation>🔄 Buscando la última versión de Deno...</translation>
    </message>
    <message>
        <source>%1: not updated (%2)</source>
        <extracomment>%1 is an engine&apos;s name, %2 why it was not updated</extracomment>
        <translation>%1: no actualizado (%2)</translation>
    </message>
    <message>
        <source>%1: %2 installed</source>
        <extracomment>%1 is an engine&apos;s name, %2 its version</extracomment>
        <translation>%1: %2 instalado</translation>
    </message>
    <message>
        <source>%1: %2 (up to date)</source>
        <translation>%1: %2 (actualizado)</translation>
    </message>
    <message>
        <source>⚠️ Engines partly updated

%1</source>
        <translation>⚠️ Motores actualizados parcialmente

%1</translation>
    </message>
    <message>
        <source>✅ Tolbrin engines are already up to date

%1</source>
        <translation>✅ Los motores de Tolbrin ya están actualizados

%1</translation>
    </message>
    <message>
        <source>✅ Tolbrin engines installed successfully!

%1</source>
        <translation>✅ ¡Motores de Tolbrin instalados correctamente!

%1</translation>
    </message>
    <message>
        <source>There is no engine folder</source>
        <translation>No hay carpeta de motores</translation>
    </message>
    <message>
        <source>There is no previous copy of %1</source>
        <translation>No hay ninguna copia anterior de %1</translation>
    </message>
    <message>
        <source>Video downloading and metadata extraction</source>
        <translation>Descarga de vídeos y extracción de metadatos</translation>
    </message>
    <message>
        <source>Media conversion and processing</source>
        <translation>Conversión y procesamiento multimedia</translation>
    </message>
    <message>
        <source>Media analysis and progress tracking</source>
        <translation>Análisis multimedia y seguimiento del progreso</translation>
    </message>
    <message>
        <source>YouTube JavaScript challenge solving</source>
        <translation>Resolución de desafíos JavaScript de YouTube</translation>
    </message>
    <message>
        <source>✅ All 4 Tolbrin engines are installed and ready</source>
        <translation>✅ Los 4 motores de Tolbrin están instalados y listos</translation>
    </message>
    <message numerus="yes">
        <source>⚠️ %n of 4 required engines are available</source>
        <translation>
            <numerusform>⚠️ %n de los 4 motores necesarios está disponible</numerusform>
            <numerusform>⚠️ %n de los 4 motores necesarios están disponibles</numerusform>
        </translation>
    </message>
    <message>
        <source>Click Recheck Engines for full details, or Update Engines to install the complete package.</source>
        <translation>Haga clic en Volver a comprobar motores para ver todos los detalles, o en Actualizar motores para instalar el paquete completo.</translation>
    </message>
    <message>
        <source>❌ Missing</source>
        <extracomment>An engine&apos;s line on the Engines tab when its program file was not found</extracomment>
        <translation>❌ Falta</translation>
    </message>
    <message>
        <source>⚠️ %1 — out of date</source>
        <extracomment>%1 is an engine&apos;s version, source and age</extracomment>
        <translation>⚠️ %1 — desactualizado</translation>
    </message>
    <message>
        <source>🔄 Checking Tolbrin engine update manifest...</source>
        <translation>🔄 Consultando el manifiesto de actualización de motores de Tolbrin...</translation>
    </message>
    <message>
        <source>✅ Tolbrin engines are already up to date</source>
        <translation>✅ Los motores de Tolbrin ya están actualizados</translation>
    </message>
    <message>
        <source>⬇ Downloading Tolbrin engines %1...</source>
        <translation>⬇ Descargando motores de Tolbrin %1...</translation>
    </message>
    <message>
        <source>Downloading Tolbrin engine package...</source>
        <translation>Descargando el paquete de motores de Tolbrin...</translation>
    </message>
    <message>
        <source>Downloading Tolbrin engines... </source>
        <extracomment>Followed by the percent done</extracomment>
        <translation>Descargando motores de Tolbrin... </translation>
    </message>
    <message>
        <source>Engine bundle download failed or timed out</source>
        <translation>La descarga del paquete de motores falló o superó el tiempo de espera</translation>
    </message>
    <message>
        <source>Downloaded engine package is too small or corrupted</source>
        <translation>El paquete de motores descargado es demasiado pequeño o está dañado</translation>
    </message>
    <message>
        <source>Security: manifest is missing SHA256 hash for engine package. Cannot verify file integrity. Engine update aborted.</source>
        <translation>Seguridad: falta el hash SHA256 del paquete de motores en el manifiesto. No se puede verificar la integridad del archivo. Se canceló la actualización de motores.</translation>
    </message>
    <message>
        <source>🔐 Verifying engine package...</source>
        <translation>🔐 Verificando el paquete de motores...</translation>
    </message>
    <message>
        <source>Engine package failed SHA256 verification</source>
        <translation>El paquete de motores no superó la verificación SHA256</translation>
    </message>
    <message>
        <source>Cannot create a temporary folder: %1</source>
        <translation>No se puede crear una carpeta temporal: %1</translation>
    </message>
    <message>
        <source>📦 Installing Tolbrin engines...</source>
        <translation>📦 Instalando motores de Tolbrin...</translation>
    </message>
    <message>
        <source>Unsupported engine package type. Use .zip, .tar.gz, or .tgz.</source>
        <translation>Tipo de paquete de motores no compatible. Use .zip, .tar.gz o .tgz.</translation>
    </message>
    <message>
        <source>Engine package is incomplete. Missing: %1</source>
        <translation>El paquete de motores está incompleto. Falta: %1</translation>
    </message>
    <message>
        <source>Failed to replace %1 safely</source>
        <translation>No se pudo reemplazar %1 de forma segura</translation>
    </message>
    <message>
        <source>✅ Tolbrin engines installed successfully!

yt-dlp: %1
FFmpeg: %2
FFprobe: %3
Deno: %4</source>
        <extracomment>%1 to %4 are where yt-dlp, FFmpeg, FFprobe and Deno were installed</extracomment>
        <translation>✅ ¡Motores de Tolbrin instalados correctamente!

yt-dlp: %1
FFmpeg: %2
FFprobe: %3
Deno: %4</translation>
    </message>
    <message>
        <source>⚠️ Tolbrin update information is not available yet. Please try again later.</source>
        <translation>⚠️ La información de actualización de Tolbrin aún no está disponible. Vuelva a intentarlo más tarde.</translation>
    </message>
    <message>
        <source>Manifest is not valid UTF-8 text</source>
        <translation>El manifiesto no es texto UTF-8 válido</translation>
    </message>
    <message>
        <source>%1 at offset %2</source>
        <extracomment>%1 is what the JSON reader found wrong, %2 where</extracomment>
        <translation>%1 en la posición %2</translation>
    </message>
    <message>
        <source>Manifest root must be a JSON object</source>
        <translation>La raíz del manifiesto debe ser un objeto JSON</translation>
    </message>
    <message>
        <source>Manifest missing latest_version</source>
        <translation>Falta latest_version en el manifiesto</translation>
    </message>
    <message>
        <source>Manifest missing packages object</source>
        <translation>Falta el objeto packages en el manifiesto</translation>
    </message>
    <message>
        <source>❌ Update check failed: %1</source>
        <translation>❌ Error al buscar actualizaciones: %1</translation>
    </message>
    <message>
        <source>Update manifest address is not configured</source>
        <translation>La dirección del manifiesto de actualización no está configurada</translation>
    </message>
    <message>
        <source>Update manifest address must be an https address</source>
        <translation>La dirección del manifiesto de actualización debe ser una dirección https</translation>
    </message>
    <message>
        <source>Manifest response incomplete: expected %1 bytes, received %2</source>
        <translation>Respuesta del manifiesto incompleta: se esperaban %1 bytes y se recibieron %2</translation>
    </message>
    <message>
        <source>No update package found for platform: %1</source>
        <translation>No se encontró ningún paquete de actualización para la plataforma: %1</translation>
    </message>
    <message>
        <source>Package URL missing for platform: %1</source>
        <translation>Falta la URL del paquete para la plataforma: %1</translation>
    </message>
    <message>
        <source>Manifest engines section is missing or invalid</source>
        <translation>Falta la sección engines del manifiesto o no es válida</translation>
    </message>
    <message>
        <source>Engine not found in manifest: %1</source>
        <translation>Motor no encontrado en el manifiesto: %1</translation>
    </message>
    <message>
        <source>No %1 package found for platform: %2</source>
        <extracomment>%1 is an engine&apos;s name in the manifest, %2 a platform key such as linux_x64</extracomment>
        <translation>No se encontró ningún paquete de %1 para la plataforma: %2</translation>
    </message>
    <message>
        <source>%1 URL missing for platform: %2</source>
        <translation>Falta la URL de %1 para la plataforma: %2</translation>
    </message>
    <message>
        <source>%1%
Downloaded: %2 MB / %3 MB</source>
        <extracomment>%1 is the percent done, %2 and %3 megabytes downloaded and in all</extracomment>
        <translation>%1%
Descargado: %2 MB / %3 MB</translation>
    </message>
    <message>
        <source>0%
Downloaded: %1 MB</source>
        <extracomment>%1 is the megabytes downloaded so far (the size is not known)</extracomment>
        <translation>0%
Descargado: %1 MB</translation>
    </message>
    <message>
        <source>Package address must be an https address</source>
        <translation>La dirección del paquete debe ser una dirección https</translation>
    </message>
    <message>
        <source>Download cancelled</source>
        <translation>Descarga cancelada</translation>
    </message>
    <message>
        <source>Download incomplete. Expected %1 bytes, received %2 bytes.</source>
        <translation>Descarga incompleta. Se esperaban %1 bytes y se recibieron %2 bytes.</translation>
    </message>
    <message>
        <source>Could not open archive: %1</source>
        <translation>No se pudo abrir el archivo comprimido: %1</translation>
    </message>
    <message>
        <source>Unsafe %1 entry blocked: %2</source>
        <extracomment>%1 is &quot;ZIP&quot; or &quot;TAR&quot;, %2 the refused entry&apos;s name</extracomment>
        <translation>Entrada %1 no segura bloqueada: %2</translation>
    </message>
    <message>
        <source>Archive holds too many entries</source>
        <translation>El archivo comprimido contiene demasiadas entradas</translation>
    </message>
    <message>
        <source>Could not read archive: %1</source>
        <translation>No se pudo leer el archivo comprimido: %1</translation>
    </message>
    <message>
        <source>Cannot enter %1: %2</source>
        <translation>No se puede acceder a %1: %2</translation>
    </message>
    <message>
        <source>Could not extract %1: %2</source>
        <translation>No se pudo extraer %1: %2</translation>
    </message>
    <message>
        <source>Archive expands beyond the allowed size</source>
        <translation>El archivo comprimido supera el tamaño permitido al descomprimirse</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>No se pudo escribir %1: %2</translation>
    </message>
    <message>
        <source>Could not finish %1: %2</source>
        <translation>No se pudo finalizar %1: %2</translation>
    </message>
    <message>
        <source>Cannot create %1</source>
        <translation>No se puede crear %1</translation>
    </message>
    <message>
        <source>Tolbrin found one or more available updates.</source>
        <translation>Tolbrin ha encontrado una o más actualizaciones disponibles.</translation>
    </message>
    <message>
        <source>APPLICATION UPDATE
Current: v%1
Available: v%2

Open Settings → Tools and click &apos;Check for Updates&apos;.</source>
        <extracomment>%1 and %2 are version numbers</extracomment>
        <translation>ACTUALIZACIÓN DE LA APLICACIÓN
Actual: v%1
Disponible: v%2

Abra Ajustes → Herramientas y haga clic en &apos;Buscar actualizaciones&apos;.</translation>
    </message>
    <message>
        <source>ENGINE UPDATE
Open Settings → Engines and click &apos;Update Engines&apos;.</source>
        <translation>ACTUALIZACIÓN DE MOTORES
Abra Ajustes → Motores y haga clic en &apos;Actualizar motores&apos;.</translation>
    </message>
    <message>
        <source>ENGINE UPDATE
Available bundle: %1

Open Settings → Engines and click &apos;Update Engines&apos;.</source>
        <extracomment>%1 is the engine bundle&apos;s version</extracomment>
        <translation>ACTUALIZACIÓN DE MOTORES
Paquete disponible: %1

Abra Ajustes → Motores y haga clic en &apos;Actualizar motores&apos;.</translation>
    </message>
    <message>
        <source>Nothing has been downloaded or installed automatically.</source>
        <translation>No se ha descargado ni instalado nada automáticamente.</translation>
    </message>
    <message>
        <source>Tolbrin Updates Available</source>
        <translation>Actualizaciones de Tolbrin disponibles</translation>
    </message>
    <message>
        <source>&lt;update server&gt;</source>
        <extracomment>Stands for the update server&apos;s address, which error texts do not show</extracomment>
        <translation>&lt;servidor de actualizaciones&gt;</translation>
    </message>
    <message>
        <source>HTTP error %1</source>
        <translation>Error HTTP %1</translation>
    </message>
    <message>
        <source>HTTP error %1 (%2)</source>
        <extracomment>%1 is the status number, %2 the server&apos;s words for it</extracomment>
        <translation>Error HTTP %1 (%2)</translation>
    </message>
    <message>
        <source>Response is larger than %1 bytes</source>
        <translation>La respuesta supera los %1 bytes</translation>
    </message>
    <message>
        <source>Only https addresses are allowed</source>
        <translation>Solo se permiten direcciones https</translation>
    </message>
    <message>
        <source>Transfer stopped</source>
        <translation>Transferencia detenida</translation>
    </message>
    <message>
        <source>The read operation timed out</source>
        <translation>Se agotó el tiempo de espera de la lectura</translation>
    </message>
    <message>
        <source>Connection timed out</source>
        <translation>Se agotó el tiempo de espera de la conexión</translation>
    </message>
    <message>
        <source>No response from the server</source>
        <translation>No hay respuesta del servidor</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>desconocida</translation>
    </message>
</context>
<context>
    <name>UpdateWorker</name>
    <message>
        <source>❌ Update failed: %1</source>
        <translation>❌ Error en la actualización: %1</translation>
    </message>
</context>
<context>
    <name>UrlImport</name>
    <message>
        <source>the file is not UTF-8 text</source>
        <extracomment>Why a file of URLs cannot be imported, after &quot;Error importing URLs: &quot;.</extracomment>
        <translation>el archivo no es texto UTF-8</translation>
    </message>
    <message>
        <source>the file holds binary data, not text</source>
        <translation>el archivo contiene datos binarios, no texto</translation>
    </message>
</context>
<context>
    <name>VideoInfoFetch</name>
    <message>
        <source>Video info fetch error: %1</source>
        <translation>Error al obtener la información del vídeo: %1</translation>
    </message>
    <message>
        <source>Video information fetch timed out after %1 seconds.</source>
        <translation>Se agotó el tiempo al obtener la información del vídeo tras %1 segundos.</translation>
    </message>
    <message>
        <source>Video information fetch timed out after %1 seconds. Please update the video engine or try again later.</source>
        <translation>Se agotó el tiempo al obtener la información del vídeo tras %1 segundos. Actualice el motor de vídeo o vuelva a intentarlo más tarde.</translation>
    </message>
    <message>
        <source>yt-dlp info error: %1</source>
        <translation>Error de información de yt-dlp: %1</translation>
    </message>
    <message>
        <source>yt-dlp returned no video information.</source>
        <translation>yt-dlp no devolvió información del vídeo.</translation>
    </message>
    <message>
        <source>Video info fetch error: the engine&apos;s answer is not a JSON object</source>
        <translation>Error al obtener la información del vídeo: la respuesta del motor no es un objeto JSON</translation>
    </message>
    <message>
        <source>Playlist is empty or private.</source>
        <translation>La lista de reproducción está vacía o es privada.</translation>
    </message>
    <message>
        <source>Video info fetch error: the playlist&apos;s first entry is not a video</source>
        <translation>Error al obtener la información del vídeo: la primera entrada de la lista de reproducción no es un vídeo</translation>
    </message>
</context>
<context>
    <name>VideoInfoWorker</name>
    <message>
        <source>Video URL is empty.</source>
        <translation>La URL del vídeo está vacía.</translation>
    </message>
    <message>
        <source>Video URL must start with http:// or https://.</source>
        <translation>La URL del vídeo debe empezar por http:// o https://.</translation>
    </message>
    <message>
        <source>Error fetching video info: %1</source>
        <extracomment>%1: what failed, as &quot;Video URL is empty.&quot;</extracomment>
        <translation>Error al obtener la información del vídeo: %1</translation>
    </message>
    <message>
        <source>the cookies file</source>
        <translation>el archivo de cookies</translation>
    </message>
</context>
</TS>
