using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Text;

namespace TamsoEngine
{
    // The fields and files of an HTTP form, sent URL-encoded until the first file is added and as
    // multipart form data from then on.
    public sealed class WebForm
    {
        const string ContentTypeKey = "Content-Type";
        const string ClosingQuote = "\"";

        private List<byte[]> formData;
        private List<string> fieldNames;
        private List<string> fileNames;
        private List<string> types;
        private byte[] boundary;
        private bool containsFiles;

        public WebForm()
        {
            formData = new List<byte[]>();
            fieldNames = new List<string>();
            fileNames = new List<string>();
            types = new List<string>();
            boundary = new byte[40];
            for (int i = 0; i < 40; i++)
            {
                int c = Random.Range(48, 110);
                if (c > 57)
                    c += 7;
                if (c > 90)
                    c += 6;
                boundary[i] = (byte)c;
            }
        }

        public void AddTextField(string fieldName, string value, Encoding e)
        {
            fieldNames.Add(fieldName);
            fileNames.Add(null);
            formData.Add(e.GetBytes(value));
            types.Add("text/plain; charset=\"" + e.WebName + ClosingQuote);
        }

        public void AddTextField(string fieldName, string value)
        {
            AddTextField(fieldName, value, Encoding.UTF8);
        }

        public void AddTextField(string fieldName, int i)
        {
            AddTextField(fieldName, i.ToString());
        }

        // A MIME type holding a line break would end the part's header early: it is refused.
        public void AddFileData(string fieldName, byte[] contents, string fileName, string mimeType)
        {
            if (mimeType != null && (mimeType.IndexOf('\r') != -1 || mimeType.IndexOf('\n') != -1))
                throw new ArgumentException("The MIME type may not hold a line break.", "mimeType");
            containsFiles = true;
            bool isPng = contents.Length > 8 && contents[0] == 0x89 && contents[1] == 0x50 && contents[2] == 0x4e
                         && contents[3] == 0x47 && contents[4] == 0x0d && contents[5] == 0x0a && contents[6] == 0x1a
                         && contents[7] == 0x0a;
            if (fileName == null)
                fileName = fieldName + (isPng ? ".png" : ".dat");
            if (mimeType == null)
                mimeType = isPng ? "image/png" : "application/octet-stream";
            fieldNames.Add(fieldName);
            fileNames.Add(fileName);
            formData.Add(contents);
            types.Add(mimeType);
        }

        public void AddFileData(string fieldName, byte[] contents, string fileName)
        {
            AddFileData(fieldName, contents, fileName, null);
        }

        public void AddFileData(string fieldName, byte[] contents)
        {
            AddFileData(fieldName, contents, null, null);
        }

        public Hashtable headers
        {
            get
            {
                Hashtable result = new Hashtable();
                if (containsFiles)
                    result[ContentTypeKey] = "multipart/form-data; boundary=\"" + Encoding.UTF8.GetString(boundary, 0, boundary.Length)
                                             + ClosingQuote;
                else
                    result[ContentTypeKey] = "application/x-www-form-urlencoded";
                return result;
            }
        }

        public byte[] data
        {
            get { return containsFiles ? MultipartData() : UrlEncodedData(); }
        }

        byte[] UrlEncodedData()
        {
            Encoding encoding = WWW.DefaultEncoding;
            byte[] pairSeparator = encoding.GetBytes("&");
            byte[] valueSeparator = encoding.GetBytes("=");
            using (MemoryStream stream = new MemoryStream(1024))
            {
                for (int i = 0; i < formData.Count; i++)
                {
                    if (i > 0)
                        Write(stream, pairSeparator);
                    Write(stream, WebTranscoder.UrlEscape(Encoding.UTF8.GetBytes(fieldNames[i])));
                    Write(stream, valueSeparator);
                    Write(stream, WebTranscoder.UrlEscape(formData[i]));
                }
                return stream.ToArray();
            }
        }

        byte[] MultipartData()
        {
            Encoding encoding = WWW.DefaultEncoding;
            byte[] dashes = encoding.GetBytes("--");
            byte[] lineBreak = encoding.GetBytes("\r\n");
            byte[] contentTypePrefix = encoding.GetBytes("Content-Type: ");
            byte[] dispositionPrefix = encoding.GetBytes("Content-disposition: form-data; name=\"");
            byte[] closingQuote = encoding.GetBytes(ClosingQuote);
            byte[] fileNamePrefix = encoding.GetBytes("; filename=\"");
            using (MemoryStream stream = new MemoryStream(1024))
            {
                for (int i = 0; i < formData.Count; i++)
                {
                    Write(stream, lineBreak);
                    Write(stream, dashes);
                    Write(stream, boundary);
                    Write(stream, lineBreak);
                    Write(stream, contentTypePrefix);
                    Write(stream, Encoding.UTF8.GetBytes(types[i]));
                    Write(stream, lineBreak);
                    Write(stream, dispositionPrefix);
                    Write(stream, Encoding.UTF8.GetBytes(HeaderText(fieldNames[i])));
                    Write(stream, closingQuote);
                    if (fileNames[i] != null)
                    {
                        Write(stream, fileNamePrefix);
                        Write(stream, Encoding.UTF8.GetBytes(HeaderText(fileNames[i])));
                        Write(stream, closingQuote);
                    }
                    Write(stream, lineBreak);
                    Write(stream, lineBreak);
                    Write(stream, formData[i]);
                }
                Write(stream, lineBreak);
                Write(stream, dashes);
                Write(stream, boundary);
                Write(stream, dashes);
                Write(stream, lineBreak);
                return stream.ToArray();
            }
        }

        // A name that cannot stand in a quoted header parameter as it is becomes an encoded word.
        static string HeaderText(string name)
        {
            if (WebTranscoder.IsSevenBitClean(name) && name.IndexOf("=?") == -1 && name.IndexOf('"') == -1)
                return name;
            return "=?" + Encoding.UTF8.WebName + "?Q?" + WebTranscoder.QuotedPrintableEscape(name, Encoding.UTF8) + "?=";
        }

        static void Write(MemoryStream stream, byte[] bytes)
        {
            stream.Write(bytes, 0, bytes.Length);
        }
    }
}
