<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>DownloadOptionsWidget</name>
    <message>
        <source>Cookies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cookies let the engine download what needs a signed-in browser (sign-in, members-only, age and bot checks)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From a cookies.txt file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cookies file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A cookies.txt file in the Netscape format, exported from a browser; it is read by the engine, never copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a cookies file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the cookies.txt file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a Cookies File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cookies (*.txt);;All (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test cookies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask the engine for the video in the URL field with these cookies and tell whether it worked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cookies:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subtitle languages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The languages of the subtitles to download, separated by commas (for example: en, de); empty for none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic captions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic captions too</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Also the captions the site makes automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Embed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Embed subtitles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put the subtitles into the file (MP4, MKV, WEBM) instead of beside it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As SRT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subtitles as SRT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert the subtitles to SRT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subtitles:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How the downloaded file is named; it always stays in the download folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title [id]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploader - Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload date - Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File name template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The engine&apos;s template, for example %(title)s [%(id)s]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Section start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download from this time on (for example 1:30); empty for the start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Section end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download up to this time (for example 2:45); empty for the end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Section:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The most bytes a second the download may take (for example 500K or 2M); empty for no limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate limit:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SponsorBlock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Segments the SponsorBlock community marked: removed from the file, or marked as chapters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove segments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as chapters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SponsorBlock:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SponsorBlock category %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Segments of the kind &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thumbnail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Embed the thumbnail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put the thumbnail into the file (cover art for audio formats that take one)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metadata</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Embed the metadata</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put the title, uploader, date and description into the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chapters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Embed the chapters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put the video&apos;s chapters into the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Embed:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the cookies file, or no cookies.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The subtitle languages must be codes such as en, de or pt-BR: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose at least one SponsorBlock category.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The rate limit must be a number of bytes a second, such as 500K or 2M.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploader</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File name: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subtitles offered: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic captions offered: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlaylistDialog</name>
    <message>
        <source>Download a Playlist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Listing the entries…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter by title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter entries by title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entries of the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick every entry shown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picks every available entry the filter shows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick no entry shown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leaves out every entry the filter shows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numbers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First number of the range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last number of the range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick exactly the entries of the range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picks the available entries whose numbers lie in the range and leaves out the others</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put the files into a folder named after the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creates a folder with the list&apos;s title inside the download folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number the files in list order (001 - Title)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Puts each entry&apos;s number in the list before its file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel and close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playlist is empty or private.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> by %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source> · %n entries</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Download a Playlist: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This address is a single video, not a list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to list</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Queue %n Download(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Listing… %n entries so far</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n entries picked</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PlaylistModel</name>
    <message>
        <source>Unavailable: the site marks this entry private, removed or for members only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (unavailable)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>#</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
