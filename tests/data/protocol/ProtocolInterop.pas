{ The pharmacy server protocol records declared with the Free Pascal component
  library, to check that its streaming and ours read each other's records.

  ProtocolInterop copy IN OUT    reads the record IN with the library's reader,
                                 lists it and writes it again to OUT
  ProtocolInterop fresh CLASS OUT writes a newly created record of CLASS and lists it

  The listing has one line per value: "class=NAME", then NAME=KIND:VALUE for
  the component name, every published property in declaration order and every
  extra value. Texts and buffers are hex bytes, date-times the hex bits of the
  double, so that nothing depends on code pages or number formats. }
program ProtocolInterop;

{$mode objfpc}{$H+}

uses
  Classes, SysUtils, TypInfo, Variants;

type
  TNomObjectType = (notArticle, notArticleGroup, notSupplier, notProducer, notMeasureName, notSQLDataPack);
  TNomObjectActualizationType = (noatInsert, noatUpdate, noatDelete);
  TNomCheckReason = (ncrNone, ncrInsert, ncrUpdate, ncrDelete);
  TCentralSyncAction = (csaUnknown, csaNomRequestResponse, csaNoData, csaLock, csaCheck, csaUnlock,
    csaDataReceiving);

  { "CustomerInfo" and "PrivateProperties" }
  TCustomerPart = class
  public
    Info: TMemoryStream;
    InfoLength: Int64;
    constructor Create;
    destructor Destroy; override;
    procedure Define(Filer: TFiler);
    procedure ReadInfo(Stream: TStream);
    procedure WriteInfo(Stream: TStream);
    procedure ReadLength(Reader: TReader);
    procedure WriteLength(Writer: TWriter);
  end;

  { "Data" }
  TPacketPart = class
  public
    Data: TMemoryStream;
    constructor Create;
    destructor Destroy; override;
    procedure Define(Filer: TFiler);
    procedure ReadData(Stream: TStream);
    procedure WriteData(Stream: TStream);
  end;

  TPharmServerCommand = class(TComponent);

  TPharmServerLoginCommand = class(TPharmServerCommand)
  protected
    procedure DefineProperties(Filer: TFiler); override;
  public
    Customer: TCustomerPart;
    constructor Create(AOwner: TComponent); override;
    destructor Destroy; override;
  end;

  TPharmServerLoginPacketCommand = class(TPharmServerLoginCommand)
  private
    FPacketSize: Int64;
  protected
    procedure DefineProperties(Filer: TFiler); override;
  public
    Packet: TPacketPart;
    constructor Create(AOwner: TComponent); override;
    destructor Destroy; override;
  published
    property PacketSize: Int64 read FPacketSize write FPacketSize;
  end;

  TPharmServerNomActualizationCommand = class(TPharmServerLoginPacketCommand)
  private
    FNomObjectType: TNomObjectType;
    FNomObjectActualizationType: TNomObjectActualizationType;
    FRemark: AnsiString;
  published
    property NomObjectType: TNomObjectType read FNomObjectType write FNomObjectType;
    property NomObjectActualizationType: TNomObjectActualizationType
      read FNomObjectActualizationType write FNomObjectActualizationType;
    property Remark: AnsiString read FRemark write FRemark;
  end;

  TPharmServerPrepareReplicationCommand = class(TPharmServerLoginPacketCommand)
  private
    FArchiveFileName: AnsiString;
  published
    property ArchiveFileName: AnsiString read FArchiveFileName write FArchiveFileName;
  end;

  TPharmServerReplicationCommand = class(TPharmServerLoginPacketCommand)
  private
    FArchiveFileName: AnsiString;
    FArchiveGenDate: TDateTime;
    FPacketStartPosition, FPacketEndPosition, FWholePacketSize: Int64;
  published
    property ArchiveFileName: AnsiString read FArchiveFileName write FArchiveFileName;
    property ArchiveGenDate: TDateTime read FArchiveGenDate write FArchiveGenDate;
    property PacketStartPosition: Int64 read FPacketStartPosition write FPacketStartPosition;
    property PacketEndPosition: Int64 read FPacketEndPosition write FPacketEndPosition;
    property WholePacketSize: Int64 read FWholePacketSize write FWholePacketSize;
  end;

  TPharmServerSendFileCommand = class(TPharmServerLoginPacketCommand)
  private
    FPacketFileName: AnsiString;
    FStartPosition, FFileSize: Integer;
  public
    constructor Create(AOwner: TComponent); override;
  published
    property PacketFileName: AnsiString read FPacketFileName write FPacketFileName;
    property StartPosition: Integer read FStartPosition write FStartPosition default -1;
    property FileSize: Integer read FFileSize write FFileSize default 0;
  end;

  TPharmServerRefreshDataCommand = class(TPharmServerLoginCommand);

  TPharmServerConfirmActionCommand = class(TPharmServerLoginCommand)
  private
    FActionRequestID: Integer;
    FNomCheckReason: TNomCheckReason;
    FCheckResult: Boolean;
    FCentralSyncAction: TCentralSyncAction;
    FResponseText: AnsiString;
  public
    constructor Create(AOwner: TComponent); override;
  published
    property ActionRequestID: Integer read FActionRequestID write FActionRequestID default 0;
    property NomCheckReason: TNomCheckReason read FNomCheckReason write FNomCheckReason default ncrNone;
    property CheckResult: Boolean read FCheckResult write FCheckResult default True;
    property CentralSyncAction: TCentralSyncAction read FCentralSyncAction write FCentralSyncAction
      default csaUnknown;
    property ResponseText: AnsiString read FResponseText write FResponseText;
  end;

  TPharmServerCommandResult = class(TComponent)
  private
    FErrorMessage: AnsiString;
    FNextDataResponseCheckInterval: Integer;
  published
    property ErrorMessage: AnsiString read FErrorMessage write FErrorMessage;
    property NextDataResponseCheckInterval: Integer
      read FNextDataResponseCheckInterval write FNextDataResponseCheckInterval default 0;
  end;

  TPharmServerLoginResult = class(TPharmServerCommandResult)
  protected
    procedure DefineProperties(Filer: TFiler); override;
  public
    Customer: TCustomerPart;
    constructor Create(AOwner: TComponent); override;
    destructor Destroy; override;
  end;

  TPharmServerLoginPacketResult = class(TPharmServerLoginResult)
  private
    FPacketSize: Int64;
  protected
    procedure DefineProperties(Filer: TFiler); override;
  public
    Packet: TPacketPart;
    constructor Create(AOwner: TComponent); override;
    destructor Destroy; override;
  published
    property PacketSize: Int64 read FPacketSize write FPacketSize;
  end;

  TPharmServerLoginCommunicationPacketResult = class(TPharmServerLoginPacketResult)
  private
    FTransferSuccessful: Boolean;
  published
    property TransferSuccessful: Boolean read FTransferSuccessful write FTransferSuccessful;
  end;

  TPharmServerNomActualizationResult = class(TPharmServerLoginCommunicationPacketResult)
  private
    FRequestProceeded: Boolean;
    FRequestProcessError: AnsiString;
    FActionRequestID: Int64;
    FNomObjectType: TNomObjectType;
    FNomKey: Integer;
    FCentralSyncAction: TCentralSyncAction;
    FNomCheckReason: TNomCheckReason;
  public
    constructor Create(AOwner: TComponent); override;
  published
    property RequestProceeded: Boolean read FRequestProceeded write FRequestProceeded default False;
    property RequestProcessError: AnsiString read FRequestProcessError write FRequestProcessError;
    property ActionRequestID: Int64 read FActionRequestID write FActionRequestID;
    property NomObjectType: TNomObjectType read FNomObjectType write FNomObjectType default notArticle;
    property NomKey: Integer read FNomKey write FNomKey default -1;
    property CentralSyncAction: TCentralSyncAction read FCentralSyncAction write FCentralSyncAction
      default csaUnknown;
    property NomCheckReason: TNomCheckReason read FNomCheckReason write FNomCheckReason default ncrNone;
  end;

  TPharmServerPrepareReplicationResult = class(TPharmServerLoginCommunicationPacketResult)
  private
    FArchiveFileName: AnsiString;
    FReceivedDataSize: Int64;
  published
    property ArchiveFileName: AnsiString read FArchiveFileName write FArchiveFileName;
    property ReceivedDataSize: Int64 read FReceivedDataSize write FReceivedDataSize;
  end;

  TPharmServerReplicationResult = class(TPharmServerLoginCommunicationPacketResult)
  private
    FArchiveFileName: AnsiString;
    FWholeFileCurrentStreamPosition, FStartPosition, FEndPosition: Int64;
  published
    property ArchiveFileName: AnsiString read FArchiveFileName write FArchiveFileName;
    property WholeFileCurrentStreamPosition: Int64
      read FWholeFileCurrentStreamPosition write FWholeFileCurrentStreamPosition;
    property StartPosition: Int64 read FStartPosition write FStartPosition;
    property EndPosition: Int64 read FEndPosition write FEndPosition;
  end;

  TPharmServerConfirmActionResult = class(TPharmServerLoginResult);

  TPharmServerSendFileResult = class(TPharmServerLoginResult)
  private
    FPacketFileName: AnsiString;
    FIsTransfered: Boolean;
    FStartPosition: Int64;
  published
    property PacketFileName: AnsiString read FPacketFileName write FPacketFileName;
    property IsTransfered: Boolean read FIsTransfered write FIsTransfered default False;
    property StartPosition: Int64 read FStartPosition write FStartPosition;
  end;

constructor TCustomerPart.Create;
begin
  Info := TMemoryStream.Create;
end;

destructor TCustomerPart.Destroy;
begin
  Info.Free;
  inherited Destroy;
end;

procedure TCustomerPart.Define(Filer: TFiler);
begin
  Filer.DefineBinaryProperty('CustomerInfo', @ReadInfo, @WriteInfo, True);
  Filer.DefineProperty('PrivateProperties', @ReadLength, @WriteLength, True);
end;

procedure TCustomerPart.ReadInfo(Stream: TStream);
begin
  Info.Clear;
  Info.CopyFrom(Stream, Stream.Size - Stream.Position);
  Info.Position := 0;
end;

procedure TCustomerPart.WriteInfo(Stream: TStream);
begin
  Stream.WriteBuffer(Info.Memory^, Info.Size);
end;

procedure TCustomerPart.ReadLength(Reader: TReader);
begin
  InfoLength := Reader.ReadVariant;
end;

procedure TCustomerPart.WriteLength(Writer: TWriter);
var
  V: Variant;
begin
  V := InfoLength;
  Writer.WriteVariant(V);
end;

constructor TPacketPart.Create;
begin
  Data := TMemoryStream.Create;
end;

destructor TPacketPart.Destroy;
begin
  Data.Free;
  inherited Destroy;
end;

procedure TPacketPart.Define(Filer: TFiler);
begin
  Filer.DefineBinaryProperty('Data', @ReadData, @WriteData, True);
end;

procedure TPacketPart.ReadData(Stream: TStream);
begin
  Data.Clear;
  Data.CopyFrom(Stream, Stream.Size - Stream.Position);
  Data.Position := 0;
end;

procedure TPacketPart.WriteData(Stream: TStream);
begin
  Stream.WriteBuffer(Data.Memory^, Data.Size);
end;

constructor TPharmServerLoginCommand.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  Customer := TCustomerPart.Create;
end;

destructor TPharmServerLoginCommand.Destroy;
begin
  Customer.Free;
  inherited Destroy;
end;

procedure TPharmServerLoginCommand.DefineProperties(Filer: TFiler);
begin
  inherited DefineProperties(Filer);
  Customer.Define(Filer);
end;

constructor TPharmServerLoginPacketCommand.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  Packet := TPacketPart.Create;
end;

destructor TPharmServerLoginPacketCommand.Destroy;
begin
  Packet.Free;
  inherited Destroy;
end;

procedure TPharmServerLoginPacketCommand.DefineProperties(Filer: TFiler);
begin
  inherited DefineProperties(Filer);
  Packet.Define(Filer);
end;

constructor TPharmServerSendFileCommand.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  FStartPosition := -1;
end;

constructor TPharmServerConfirmActionCommand.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  FCheckResult := True;
end;

constructor TPharmServerLoginResult.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  Customer := TCustomerPart.Create;
end;

destructor TPharmServerLoginResult.Destroy;
begin
  Customer.Free;
  inherited Destroy;
end;

procedure TPharmServerLoginResult.DefineProperties(Filer: TFiler);
begin
  inherited DefineProperties(Filer);
  Customer.Define(Filer);
end;

constructor TPharmServerLoginPacketResult.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  Packet := TPacketPart.Create;
end;

destructor TPharmServerLoginPacketResult.Destroy;
begin
  Packet.Free;
  inherited Destroy;
end;

procedure TPharmServerLoginPacketResult.DefineProperties(Filer: TFiler);
begin
  inherited DefineProperties(Filer);
  Packet.Define(Filer);
end;

constructor TPharmServerNomActualizationResult.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  FNomKey := -1;
end;

function HexOf(const Bytes: RawByteString): string;
var
  I: Integer;
begin
  Result := '';
  for I := 1 to Length(Bytes) do
    Result := Result + LowerCase(IntToHex(Ord(Bytes[I]), 2));
end;

function HexOfStream(Stream: TMemoryStream): string;
var
  Bytes: RawByteString;
begin
  SetLength(Bytes, Stream.Size);
  if Stream.Size > 0 then
    Move(Stream.Memory^, Bytes[1], Stream.Size);
  Result := HexOf(Bytes);
end;

procedure List(Obj: TComponent);
var
  Props: PPropList;
  Count, I: Integer;
  Info: PPropInfo;
  D: Double;
  Bits: QWord;
  Customer: TCustomerPart;
  Packet: TPacketPart;
begin
  WriteLn('class=', Obj.ClassName);
  Count := GetPropList(Obj, Props);
  try
    for I := 0 to Count - 1 do
    begin
      Info := Props^[I];
      Write(Info^.Name, '=');
      case Info^.PropType^.Kind of
        tkInteger, tkInt64:
          WriteLn('int:', GetInt64Prop(Obj, Info));
        tkBool:
          WriteLn('bool:', LowerCase(BoolToStr(GetOrdProp(Obj, Info) <> 0, True)));
        tkEnumeration:
          WriteLn('enum:', GetEnumProp(Obj, Info));
        tkAString, tkSString, tkLString:
          WriteLn('text:', HexOf(GetStrProp(Obj, Info)));
        tkFloat:
          begin
            D := GetFloatProp(Obj, Info);
            Move(D, Bits, SizeOf(Bits));
            WriteLn('datetime:', LowerCase(IntToHex(Bits, 16)));
          end;
      else
        WriteLn('unexpected kind');
      end;
    end;
  finally
    FreeMem(Props);
  end;
  Customer := nil;
  Packet := nil;
  if Obj is TPharmServerLoginCommand then
    Customer := TPharmServerLoginCommand(Obj).Customer;
  if Obj is TPharmServerLoginResult then
    Customer := TPharmServerLoginResult(Obj).Customer;
  if Obj is TPharmServerLoginPacketCommand then
    Packet := TPharmServerLoginPacketCommand(Obj).Packet;
  if Obj is TPharmServerLoginPacketResult then
    Packet := TPharmServerLoginPacketResult(Obj).Packet;
  if Customer <> nil then
  begin
    WriteLn('CustomerInfo=binary:', HexOfStream(Customer.Info));
    WriteLn('PrivateProperties=int:', Customer.InfoLength);
  end;
  if Packet <> nil then
    WriteLn('Data=binary:', HexOfStream(Packet.Data));
end;

procedure WriteTo(Obj: TComponent; const FileName: string);
var
  Stream: TFileStream;
begin
  Stream := TFileStream.Create(FileName, fmCreate);
  try
    Stream.WriteComponent(Obj);
  finally
    Stream.Free;
  end;
end;

procedure CopyRecord(const InName, OutName: string);
var
  Stream: TFileStream;
  Obj: TComponent;
begin
  Stream := TFileStream.Create(InName, fmOpenRead);
  try
    Obj := Stream.ReadComponent(nil);
  finally
    Stream.Free;
  end;
  try
    List(Obj);
    WriteTo(Obj, OutName);
  finally
    Obj.Free;
  end;
end;

procedure Fresh(const AClassName, OutName: string);
var
  Obj: TComponent;
begin
  Obj := TComponentClass(FindClass(AClassName)).Create(nil);
  try
    List(Obj);
    WriteTo(Obj, OutName);
  finally
    Obj.Free;
  end;
end;

begin
  RegisterClasses([TPharmServerCommand, TPharmServerCommandResult, TPharmServerLoginCommand,
    TPharmServerLoginResult, TPharmServerLoginPacketCommand, TPharmServerLoginPacketResult,
    TPharmServerNomActualizationCommand, TPharmServerNomActualizationResult,
    TPharmServerPrepareReplicationCommand, TPharmServerPrepareReplicationResult,
    TPharmServerLoginCommunicationPacketResult, TPharmServerReplicationCommand,
    TPharmServerReplicationResult, TPharmServerRefreshDataCommand, TPharmServerConfirmActionCommand,
    TPharmServerConfirmActionResult, TPharmServerSendFileCommand, TPharmServerSendFileResult]);
  try
    if (ParamCount = 3) and (ParamStr(1) = 'copy') then
      CopyRecord(ParamStr(2), ParamStr(3))
    else if (ParamCount = 3) and (ParamStr(1) = 'fresh') then
      Fresh(ParamStr(2), ParamStr(3))
    else
    begin
      WriteLn(StdErr, 'usage: ProtocolInterop copy IN OUT | fresh CLASS OUT');
      Halt(64);
    end;
  except
    on E: Exception do
    begin
      WriteLn(StdErr, E.ClassName, ': ', E.Message);
      Halt(1);
    end;
  end;
end.
