using System;
using System.Diagnostics;
using System.Reflection;
using System.Text;

namespace OxbelEngine
{
    // Turns managed call stacks and exceptions into the text the engine's log shows.
    public class StackTraceUtility
    {
        private const string kLineEnd = "\n";
        private const string kNamespaceSeparator = ".";
        private const string kMemberSeparator = ":";
        private const string kParametersOpen = "(";
        private const string kListSeparator = ", ";
        private const string kClose = ")";
        private const string kLocationOpen = " (at ";
        private const string kMessageSeparator = ": ";
        private const string kRethrowPrefix = "Rethrow as ";

        // Frames of the runtime's own libraries, in both the runtime's and the engine's stack formats.
        private static readonly string[] kLibraryPrefixes =
            { "System.", "Mono.", "Microsoft.", "at System.", "at Mono.", "at Microsoft." };

        private const string kSkippedLineStart = "--- End of";
        private const string kEngineEntryStart = "at OxbelEngine.SetupCoroutine";
        private const string kOffsetStart = " [0x";
        private const string kOwnFrameColon = "StackTraceUtility:";
        private const string kOwnFrameDot = "StackTraceUtility.";
        private const string kReflectionWrapper = "(wrapper managed-to-native) System.Reflection";
        private const string kReflectionFrameStart = "at System.Reflection.";
        private const string kOffsetEnd = "]";
        private const string kRuntimeFramePrefix = "at ";
        private const string kOffsetOpen = "[0x";
        private const string kWrapperMarker = "(wrapper managed-to-native) ";
        // Five characters: the two spaces left where the offset was cut, "in" and a space.
        private const string kFileMarker = "  in ";

        private const string kNoFileTypeName = "Debug";
        private const string kNoFileNamespace = "OxbelEngine";

        private const string kNullArgument = "An exception object is required.";
        private const string kNotAnException = "The object is not an exception.";

        private static string projectFolder = "";

        public static void SetProjectFolder(string folder)
        {
            projectFolder = folder;
        }

        public static string ExtractStackTrace()
        {
            StackTrace trace = new StackTrace(1, true);
            return FormatStackFrames(trace);
        }

        public static string ExtractStringFromException(object exception)
        {
            string message;
            string stackTrace;
            ExtractStringFromExceptionInternal(exception, out message, out stackTrace);
            return message + kLineEnd + stackTrace;
        }

        public static void ExtractStringFromExceptionInternal(object exceptiono, out string message,
                                                              out string stackTrace)
        {
            if (exceptiono == null)
                throw new ArgumentException(kNullArgument);
            Exception exception = exceptiono as Exception;
            if (exception == null)
                throw new ArgumentException(kNotAnException);

            StringBuilder builder =
                new StringBuilder(exception.StackTrace == null ? 512 : exception.StackTrace.Length * 2);
            message = "";
            string trace = "";
            for (Exception current = exception; current != null; current = current.InnerException)
            {
                trace = trace.Length == 0 ? current.StackTrace : current.StackTrace + kLineEnd + trace;
                string text = current.GetType().Name;
                if (current.Message != null && current.Message.Trim().Length != 0)
                    text = text + kMessageSeparator + current.Message;
                message = text;
                if (current.InnerException != null)
                    trace = kRethrowPrefix + text + kLineEnd + trace;
            }
            builder.Append(trace + kLineEnd);
            builder.Append(FormatStackFrames(new StackTrace(1, true)));
            stackTrace = builder.ToString();
        }

        public static string PostprocessStacktrace(string oldString, bool stripEngineInternalInformation)
        {
            if (oldString == null)
                return String.Empty;
            string[] lines = oldString.Split('\n');
            StringBuilder builder = new StringBuilder(oldString.Length);
            for (int i = 0; i < lines.Length; i++)
                lines[i] = lines[i].Trim();

            for (int i = 0; i < lines.Length; i++)
            {
                string line = lines[i];
                if (line.Length == 0 || line[0] == '\n' || line.StartsWith(kSkippedLineStart))
                    continue;
                if (stripEngineInternalInformation && line.StartsWith(kEngineEntryStart))
                    break;
                if (stripEngineInternalInformation && i < lines.Length - 1 && IsLibraryFrameLine(line))
                {
                    if (IsLibraryFrameLine(lines[i + 1]))
                        continue;
                    int offset = line.IndexOf(kOffsetStart);
                    if (offset != -1)
                        line = line.Substring(0, offset);
                }
                if (line.IndexOf(kOwnFrameColon) != -1 || line.IndexOf(kOwnFrameDot) != -1 ||
                    line.IndexOf(kReflectionWrapper) != -1)
                    continue;
                if (stripEngineInternalInformation && line.StartsWith(kReflectionFrameStart) &&
                    line.EndsWith(kOffsetEnd))
                    continue;
                if (line.StartsWith(kRuntimeFramePrefix))
                    line = line.Remove(0, 3);

                int open = line.IndexOf(kOffsetOpen);
                int close = open == -1 ? -1 : line.IndexOf(kOffsetEnd, open);
                if (open != -1 && close > open)
                    line = line.Remove(open, close - open + 1);

                line = line.Replace(kWrapperMarker, "");
                if (projectFolder.Length != 0)
                    line = line.Replace(projectFolder, "");
                line = line.Replace('\\', '/');

                int fileMarker = line.LastIndexOf(kFileMarker);
                if (fileMarker != -1)
                {
                    line = line.Remove(fileMarker, 5);
                    line = line.Insert(fileMarker, kLocationOpen);
                    line = line + kClose;
                }
                builder.Append(line + kLineEnd);
            }
            return builder.ToString();
        }

        public static string FormatStackFrames(StackTrace trace)
        {
            StringBuilder builder = new StringBuilder(255);
            for (int i = 0; i < trace.FrameCount; i++)
            {
                StackFrame frame = trace.GetFrame(i);
                MethodBase method = frame.GetMethod();
                if (method == null)
                    continue;
                Type type = method.DeclaringType;
                if (type == null)
                    continue;
                if (type.Namespace != null && type.Namespace.Length != 0)
                    builder.Append(type.Namespace + kNamespaceSeparator);
                builder.Append(type.Name);
                builder.Append(kMemberSeparator);
                builder.Append(method.Name);
                builder.Append(kParametersOpen);
                ParameterInfo[] parameters = method.GetParameters();
                for (int p = 0; p < parameters.Length; p++)
                {
                    if (p != 0)
                        builder.Append(kListSeparator);
                    builder.Append(parameters[p].ParameterType.Name);
                }
                builder.Append(kClose);

                string file = frame.GetFileName();
                if (file != null && !(type.Name == kNoFileTypeName && type.Namespace == kNoFileNamespace))
                {
                    builder.Append(kLocationOpen);
                    if (projectFolder.Length != 0 && file.StartsWith(projectFolder))
                        file = file.Substring(projectFolder.Length);
                    builder.Append(file);
                    builder.Append(kMemberSeparator);
                    builder.Append(frame.GetFileLineNumber().ToString());
                    builder.Append(kClose);
                }
                builder.Append(kLineEnd);
            }
            return builder.ToString();
        }

        public static bool IsLibraryFrameLine(object name)
        {
            string line = (string)name;
            foreach (string prefix in kLibraryPrefixes)
                if (line.StartsWith(prefix))
                    return true;
            return false;
        }
    }
}
